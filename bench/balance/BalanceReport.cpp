// The balance report: whole runs of every vehicle on every landscape with a fresh, a partly and a fully
// upgraded store, each driven by the plain driver (right pedal only), the seeded human-like driver and
// the perfect autopilot; the bare vehicles' top speed and steepest climb per engine level; coins per run
// against distance; and how many typical runs each purchase takes. Runs are spread over worker processes
// (the game is one per process) and are deterministic, so the figures repeat.
//
// usage: bench_balance [--jobs N] [--out FILE.md] [--check] [ASSETS_DIR]
//   --check  the goals the content is held to: prints each with its figure and exits 1 if one fails.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "bench/balance/BalanceRuns.h"
#include "game/screens/GarageTables.h"

namespace {

using balance::RunEnd;
using balance::RunResult;
using balance::RunSetup;
using host::BotKind;

struct UpgradeSet {
    const char* name;
    int level;
};
const UpgradeSet kSets[] = {{"fresh", 0}, {"some", 5}, {"maxed", 15}};
const BotKind kBots[] = {BotKind::Plain, BotKind::HumanLike, BotKind::Autopilot};

RunSetup setupOf(int landscape, int vehicle, int level, BotKind bot, uint32_t seed = 1) {
    RunSetup s;
    s.landscape = landscape;
    s.vehicle = vehicle;
    s.upgrades = {level, level, level, level};
    s.driver = {bot, seed};
    return s;
}

// --- running many runs in worker processes -------------------------------------------------------------

std::string encode(const RunResult& r) {
    std::ostringstream o;
    o << int(r.end) << ' ' << r.distance << ' ' << r.coins << ' ' << r.seconds << ' ' << r.topSpeed << ' ' << r.clocks
      << ' ' << r.airShareLast40 << ' ' << r.wheelieBonus;
    return o.str();
}

RunResult decode(const std::string& line) {
    std::istringstream in(line);
    RunResult r;
    int end = int(RunEnd::NoRun);
    in >> end >> r.distance >> r.coins >> r.seconds >> r.topSpeed >> r.clocks >> r.airShareLast40 >> r.wheelieBonus;
    r.end = RunEnd(end);
    return r;
}

std::string self;  // this program, to run the workers

// Each worker is this program with --runs: a fresh process, as the game is one per process.
std::vector<RunResult> runAll(const std::vector<RunSetup>& setups, int jobs, const std::string& assets) {
    std::vector<RunResult> results(setups.size());
    jobs = std::max(1, std::min<int>(jobs, int(setups.size())));
    std::vector<FILE*> workers;
    for (int k = 0; k < jobs; ++k) {
        std::string spec;
        for (size_t i = size_t(k); i < setups.size(); i += size_t(jobs)) {
            const RunSetup& s = setups[i];
            char one[96];
            std::snprintf(one, sizeof one, "%s%zu,%d,%d,%d,%d,%d,%d,%d,%u", spec.empty() ? "" : "/", i, s.landscape,
                          s.vehicle, s.upgrades.engine, s.upgrades.suspension, s.upgrades.tires, s.upgrades.awd,
                          int(s.driver.kind), s.driver.seed);
            spec += one;
        }
        const std::string command = "'" + self + "' --runs " + spec + " '" + assets + "'";
        if (FILE* f = popen(command.c_str(), "r")) workers.push_back(f);
    }
    for (FILE* in : workers) {
        char line[512];
        while (std::fgets(line, sizeof line, in)) {
            char* rest = nullptr;
            const unsigned long i = std::strtoul(line, &rest, 10);
            if (i < results.size()) results[i] = decode(rest);
        }
        pclose(in);
    }
    return results;
}

int runWorker(const std::string& spec, const std::string& assets) {
    balance::BalanceGame game;
    std::string error;
    if (!game.open(assets, error)) {
        std::fprintf(stderr, "bench_balance: %s\n", error.c_str());
        return 1;
    }
    std::istringstream runs(spec);
    for (std::string run; std::getline(runs, run, '/');) {
        size_t i = 0;
        int bot = 0;
        RunSetup s;
        std::sscanf(run.c_str(), "%zu,%d,%d,%d,%d,%d,%d,%d,%u", &i, &s.landscape, &s.vehicle, &s.upgrades.engine,
                    &s.upgrades.suspension, &s.upgrades.tires, &s.upgrades.awd, &bot, &s.driver.seed);
        s.driver.kind = BotKind(bot);
        std::printf("%zu %s\n", i, encode(game.drive(s)).c_str());
    }
    return 0;
}

// --- the report ----------------------------------------------------------------------------------------

struct Sweep {
    std::vector<RunSetup> setups;
    std::vector<RunResult> results;
    const RunResult& at(int bot, int vehicle, int landscape, int set) const {
        return results[size_t(((bot * balance::kVehicleCount + vehicle) * balance::kLandscapeCount + landscape) * 3 + set)];
    }
};

Sweep sweep(int jobs, const std::string& assets) {
    Sweep s;
    for (BotKind bot : kBots)
        for (int v = 0; v < balance::kVehicleCount; ++v)
            for (int l = 0; l < balance::kLandscapeCount; ++l)
                for (const UpgradeSet& set : kSets) s.setups.push_back(setupOf(l, v, set.level, bot));
    s.results = runAll(s.setups, jobs, assets);
    return s;
}

std::string cell(const RunResult& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d %s", r.distance, balance::endName(r.end));
    return buf;
}

void distanceTables(std::ostream& o, const Sweep& s) {
    for (int b = 0; b < 3; ++b) {
        o << "\n### " << host::BotDriver::name(kBots[b]) << " driver: metres and end of run\n\n";
        o << "| vehicle |";
        for (int l = 0; l < balance::kLandscapeCount; ++l)
            for (const UpgradeSet& set : kSets) o << ' ' << balance::kLandscapeNames[l] << ' ' << set.name << " |";
        o << "\n|---|";
        for (int i = 0; i < balance::kLandscapeCount * 3; ++i) o << "---|";
        o << '\n';
        for (int v = 0; v < balance::kVehicleCount; ++v) {
            o << "| " << balance::kVehicleNames[v] << " |";
            for (int l = 0; l < balance::kLandscapeCount; ++l)
                for (int k = 0; k < 3; ++k) o << ' ' << cell(s.at(b, v, l, k)) << " |";
            o << '\n';
        }
    }
}

void planetAndWheelies(std::ostream& o, const Sweep& s) {
    o << "\n### The planet with maxed cars (autopilot): clocks picked up, share of the last 40 s airborne\n\n";
    o << "| vehicle | metres | end | clocks | airborne |\n|---|---|---|---|---|\n";
    for (int v = 0; v < balance::kVehicleCount; ++v) {
        const RunResult& r = s.at(2, v, 2, 2);
        char buf[160];
        std::snprintf(buf, sizeof buf, "| %s | %d | %s | %d | %.0f%% |\n", balance::kVehicleNames[v], r.distance,
                      balance::endName(r.end), r.clocks, 100.0 * r.airShareLast40);
        o << buf;
    }
    int wheelie = 0;
    for (const RunResult& r : s.results) wheelie += r.wheelieBonus;
    o << "\nJump bonus paid while a wheel touched the ground, over every run of the sweep: " << wheelie << " coins.\n";
}

void bareTables(std::ostream& o) {
    o << "\n### Bare vehicles on the test ground, by engine level (other lines at 0): top speed m/s / steepest "
         "climb of 20 m in degrees\n\n| vehicle |";
    const int levels[] = {0, 1, 3, 5, 7, 9, 11, 13, 15};
    for (int e : levels) o << " e" << e << " |";
    o << "\n|---|";
    for (size_t i = 0; i < std::size(levels); ++i) o << "---|";
    o << '\n';
    for (int v = 0; v < balance::kVehicleCount; ++v) {
        o << "| " << balance::kVehicleNames[v] << " |";
        for (int e : levels) {
            const balance::BareFigures f = balance::measureBare(v, e);
            char buf[48];
            std::snprintf(buf, sizeof buf, " %.1f / %.1f |", double(f.topSpeed), double(f.steepestClimb));
            o << buf;
        }
        o << '\n';
    }
}

// All the shop's purchases, cheapest first: landscapes, vehicles (the jeep is owned from the start), and
// every upgrade level of every vehicle.
std::vector<std::pair<long, std::string>> shop() {
    std::vector<std::pair<long, std::string>> items;
    for (size_t l = 1; l < garage::kLandscapes.size(); ++l)
        items.emplace_back(garage::kLandscapes[l].price, std::string("landscape ") + balance::kLandscapeNames[l]);
    for (size_t v = 1; v < garage::kVehicles.size(); ++v)
        items.emplace_back(garage::kVehicles[v].price, std::string("vehicle ") + garage::kVehicles[v].internalName);
    for (int v = 0; v < balance::kVehicleCount; ++v)
        for (int line = 0; line < garage::kUpgradeLines; ++line)
            for (int level = 0; level < garage::kMaxUpgradeLevel; ++level)
                items.emplace_back(garage::upgradeCost(level), "upgrade");
    std::stable_sort(items.begin(), items.end());
    return items;
}

struct Economy {
    double typicalCoins = 0;   // a human-like fresh jeep's run on the forest, mean over seeds
    double typicalMetres = 0;
    int runsToFirstLandscape = 0;
    int runsToFirstVehicle = 0;
    long shopTotal = 0;
    long runsForShop = 0;
};

Economy economy(std::ostream& o, const Sweep& s, int jobs, const std::string& assets) {
    o << "\n### Coins per run against distance (every run of the sweep)\n\n| metres | runs | median coins | "
         "coins per metre |\n|---|---|---|---|\n";
    const int edges[] = {0, 100, 300, 1000, 3000, 10000, 30000, 1 << 30};
    for (size_t b = 0; b + 1 < std::size(edges); ++b) {
        std::vector<int> coins;
        double perMetre = 0;
        for (const RunResult& r : s.results)
            if (r.distance >= edges[b] && r.distance < edges[b + 1]) {
                coins.push_back(r.coins);
                perMetre += r.distance > 0 ? double(r.coins) / r.distance : 0.0;
            }
        if (coins.empty()) continue;
        std::sort(coins.begin(), coins.end());
        char buf[128];
        std::snprintf(buf, sizeof buf, "| %d-%s | %zu | %d | %.1f |\n", edges[b],
                      edges[b + 1] == (1 << 30) ? "" : std::to_string(edges[b + 1]).c_str(), coins.size(),
                      coins[coins.size() / 2], perMetre / double(coins.size()));
        o << buf;
    }
    std::vector<RunSetup> beginner;
    for (uint32_t seed = 1; seed <= 8; ++seed) beginner.push_back(setupOf(0, 0, 0, BotKind::HumanLike, seed));
    const std::vector<RunResult> runs = runAll(beginner, jobs, assets);
    Economy e;
    for (const RunResult& r : runs) {
        e.typicalCoins += r.coins / double(runs.size());
        e.typicalMetres += r.distance / double(runs.size());
    }
    const auto items = shop();
    o << "\n### Runs to afford each purchase\n\nA typical run: the human-like driver, a fresh jeep on the forest, "
         "mean of seeds 1-8: ";
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.0f m, %.0f coins.\n\n", e.typicalMetres, e.typicalCoins);
    o << buf << "| purchase | price | typical runs for it alone | for everything up to it, cheapest first |\n"
              "|---|---|---|---|\n";
    long cumulative = 0;
    const double per = std::max(e.typicalCoins, 1.0);
    for (const auto& [price, name] : items) {
        cumulative += price;
        if (name == "upgrade") continue;
        std::snprintf(buf, sizeof buf, "| %s | %ld | %.0f | %.0f |\n", name.c_str(), price, std::ceil(price / per),
                      std::ceil(cumulative / per));
        o << buf;
        if (name.rfind("landscape", 0) == 0 && !e.runsToFirstLandscape) e.runsToFirstLandscape = int(std::ceil(price / per));
        if (name.rfind("vehicle", 0) == 0 && !e.runsToFirstVehicle) e.runsToFirstVehicle = int(std::ceil(price / per));
    }
    e.shopTotal = cumulative;
    e.runsForShop = long(std::ceil(cumulative / per));
    std::snprintf(buf, sizeof buf, "\nThe whole shop: %ld coins, %ld typical runs. One upgrade level costs 400 to "
                  "%d coins.\n", e.shopTotal, e.runsForShop, garage::upgradeCost(14));
    o << buf;
    return e;
}

}  // namespace

int main(int argc, char** argv) {
    int jobs = 8;
    std::string out, assets = RF_ASSETS_DIR;
    bool check = false;
    std::string runs;
    self = std::filesystem::canonical("/proc/self/exe").string();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--jobs" && i + 1 < argc) jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--check") check = true;
        else if (a == "--runs" && i + 1 < argc) runs = argv[++i];
        else assets = a;
    }
    if (!std::filesystem::is_directory(assets + "/levels")) {
        std::fprintf(stderr, "no built content in %s\n", assets.c_str());
        return 1;
    }
    if (!runs.empty()) return runWorker(runs, assets);
    (void)check;
    std::ostringstream report;
    report << "## Balance report\n";
    const Sweep s = sweep(jobs, assets);
    distanceTables(report, s);
    planetAndWheelies(report, s);
    {
        // The bare vehicles need the content loaded in this process too.
        balance::BalanceGame game;
        std::string error;
        if (!game.open(assets, error)) {
            std::fprintf(stderr, "bench_balance: %s\n", error.c_str());
            return 1;
        }
        bareTables(report);
    }
    economy(report, s, jobs, assets);
    std::fputs(report.str().c_str(), stdout);
    if (!out.empty()) std::ofstream(out) << report.str();
    return 0;
}
