// The balance report: whole runs of every vehicle on every landscape with a fresh, a partly and a fully
// upgraded store, each driven by the plain driver (right pedal only), the seeded human-like driver and
// the perfect autopilot; each kind's strength and whether a dearer kind goes further; the bare vehicles'
// top speed and steepest climb per engine level; coins per run against distance; and how many typical runs
// each purchase takes. Runs are spread over worker processes
// (the game is one per process) and are deterministic, so the figures repeat.
//
// usage: bench_balance [--jobs N] [--out FILE.md] [--check] [ASSETS_DIR]
//   --check  the goals the content is held to: prints each with its figure and exits 1 if one fails.
//   --bare   only the bare vehicles' tables (top speed and climb, the physics-step options): a few seconds.
//   --lines  only the table of each upgrade line alone (human-like, forest).
//   --strengths  only each kind's strengths and the human-like forest runs by price: under a minute.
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
#include "game/catalogue/LandscapeCatalogue.h"
#include "game/catalogue/VehicleCatalogue.h"
#include "game/level/SimpleLevel.h"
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
      << ' ' << r.airShareLast40 << ' ' << r.wheelieBonus << ' ' << r.metresLast40 << ' ' << r.clocksPassed;
    return o.str();
}

RunResult decode(const std::string& line) {
    std::istringstream in(line);
    RunResult r;
    int end = int(RunEnd::NoRun);
    in >> end >> r.distance >> r.coins >> r.seconds >> r.topSpeed >> r.clocks >> r.airShareLast40 >> r.wheelieBonus >>
        r.metresLast40 >> r.clocksPassed;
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
        std::string runList;
        for (size_t i = size_t(k); i < setups.size(); i += size_t(jobs)) {
            const RunSetup& s = setups[i];
            char one[128];
            std::snprintf(one, sizeof one, "%s%zu,%d,%d,%d,%d,%d,%d,%d,%u,%d,%d,%d", runList.empty() ? "" : "/", i,
                          s.landscape, s.vehicle, s.upgrades.engine, s.upgrades.suspension, s.upgrades.tires,
                          s.upgrades.awd, int(s.driver.kind), s.driver.seed, int(s.maxSeconds), s.untilMetres,
                          int(s.clockStopped));
            runList += one;
        }
        const std::string command = "'" + self + "' --runs " + runList + " '" + assets + "'";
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

// Loads the game's content into this process, or says on stderr why it could not.
bool openGame(balance::BalanceGame& game, const std::string& assets) {
    std::string error;
    if (game.open(assets, error)) return true;
    std::fprintf(stderr, "bench_balance: %s\n", error.c_str());
    return false;
}

int runWorker(const std::string& runList, const std::string& assets) {
    balance::BalanceGame game;
    if (!openGame(game, assets)) return 1;
    std::istringstream runs(runList);
    for (std::string run; std::getline(runs, run, '/');) {
        size_t i = 0;
        int bot = 0;
        RunSetup s;
        int seconds = 0, clockStopped = 0;
        std::sscanf(run.c_str(), "%zu,%d,%d,%d,%d,%d,%d,%d,%u,%d,%d,%d", &i, &s.landscape, &s.vehicle,
                    &s.upgrades.engine, &s.upgrades.suspension, &s.upgrades.tires, &s.upgrades.awd, &bot,
                    &s.driver.seed, &seconds, &s.untilMetres, &clockStopped);
        s.maxSeconds = seconds;
        s.clockStopped = clockStopped != 0;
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
        return results[size_t(((bot * balance::kVehicleCount + vehicle) * balance::kLandscapeCount + landscape) * 3 +
                              set)];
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
            for (const UpgradeSet& set : kSets) o << ' ' << balance::landscapeName(l) << ' ' << set.name << " |";
        o << "\n|---|";
        for (int i = 0; i < balance::kLandscapeCount * 3; ++i) o << "---|";
        o << '\n';
        for (int v = 0; v < balance::kVehicleCount; ++v) {
            o << "| " << balance::vehicleName(v) << " |";
            for (int l = 0; l < balance::kLandscapeCount; ++l)
                for (int k = 0; k < 3; ++k) o << ' ' << cell(s.at(b, v, l, k)) << " |";
            o << '\n';
        }
    }
}

void planetAndWheelies(std::ostream& o, const Sweep& s) {
    o << "\n### The planet with maxed cars (autopilot): clocks picked up of those passed, share of the last 40 s "
         "airborne\n\n";
    o << "| vehicle | metres | end | clocks | airborne |\n|---|---|---|---|---|\n";
    for (int v = 0; v < balance::kVehicleCount; ++v) {
        const RunResult& r = s.at(2, v, 2, 2);
        char buf[160];
        std::snprintf(buf, sizeof buf, "| %s | %d | %s | %d of %d | %.0f%% |\n", balance::vehicleName(v), r.distance,
                      balance::endName(r.end), r.clocks, r.clocksPassed, 100.0 * r.airShareLast40);
        o << buf;
    }
    int wheelie = 0;
    for (const RunResult& r : s.results) wheelie += r.wheelieBonus;
    o << "\nJump bonus paid while a wheel had been on the ground for 0.25 s (a wheelie), over every run of the sweep: "
      << wheelie << " coins.\n";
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
        o << "| " << balance::vehicleName(v) << " |";
        for (int e : levels) {
            const balance::BareFigures f = balance::measureBare(v, e);
            char buf[48];
            std::snprintf(buf, sizeof buf, " %.1f / %.1f |", double(f.topSpeed), double(f.steepestClimb));
            o << buf;
        }
        o << '\n';
    }
}

// What each kind is for, and which of the strengths below it is meant to lead in.
enum class Strength { TopSpeed, Climbing, Stability, AirControl };
const char* strengthName(Strength s) {
    switch (s) {
        case Strength::TopSpeed: return "top speed";
        case Strength::Climbing: return "climbing";
        case Strength::Stability: return "stability";
        case Strength::AirControl: return "air control";
    }
    return "?";
}
// By vehicle id: jeep, quad, monster, sport, buggy, pickup, truck, super.
const Strength kStrengthOf[balance::kVehicleCount] = {Strength::AirControl, Strength::AirControl, Strength::Climbing,
                                                      Strength::TopSpeed,   Strength::TopSpeed,   Strength::Stability,
                                                      Strength::Stability,  Strength::TopSpeed};

float strengthFigure(const balance::Strengths& f, Strength s) {
    switch (s) {
        case Strength::TopSpeed: return f.topSpeed;
        case Strength::Climbing: return f.standingClimb;
        case Strength::Stability: return f.tipBack;
        case Strength::AirControl: return f.airTurn;
    }
    return 0.f;
}

// A kind stands out in its strength when at most two others are as good in it and it is at least 5 % above
// the middle of all eight.
constexpr int kStandOutRank = 3;
constexpr double kStandOutOverMedian = 1.05;

struct Standing {
    int rank = 0;             // 1: the best of the eight in this kind's strength
    double overMedian = 0.0;  // its figure over the median of all eight
    bool standsOut() const { return rank <= kStandOutRank && overMedian >= kStandOutOverMedian; }
};

Standing standing(const std::vector<balance::Strengths>& all, int vehicle) {
    const Strength s = kStrengthOf[vehicle];
    const float mine = strengthFigure(all[size_t(vehicle)], s);
    std::vector<float> figures;
    Standing st;
    st.rank = 1;
    for (int v = 0; v < balance::kVehicleCount; ++v) {
        figures.push_back(strengthFigure(all[size_t(v)], s));
        if (v != vehicle && figures.back() >= mine) ++st.rank;
    }
    std::sort(figures.begin(), figures.end());
    const size_t n = figures.size();
    const double median = n % 2 ? figures[n / 2] : 0.5 * (figures[n / 2 - 1] + figures[n / 2]);
    st.overMedian = median > 0.0 ? mine / median : 0.0;
    return st;
}

std::vector<balance::Strengths> strengths(int engineLevel) {
    std::vector<balance::Strengths> out;
    for (int v = 0; v < balance::kVehicleCount; ++v) out.push_back(balance::measureStrengths(v, engineLevel));
    return out;
}

void strengthTable(std::ostream& o, const std::vector<balance::Strengths>& all) {
    o << "\n### Strengths of the bare vehicles (every line at 0)\n\nTop speed on the flat; the steepest slope it "
         "climbs 10 m up from standing at its foot; how far it rears up about its rear wheel before it falls over "
         "backwards (stability); how fast a held pedal turns it in the air. A kind stands out when at most two "
         "others are as good in its strength and it is at least 5 % above the median of the eight.\n\n"
         "| vehicle | price | strength | top speed m/s | climb from standing, degrees | rears up to, degrees | "
         "turn in the air, degrees/s | rank in its strength | over the median |\n"
         "|---|---|---|---|---|---|---|---|---|\n";
    for (int v = 0; v < balance::kVehicleCount; ++v) {
        const balance::Strengths& f = all[size_t(v)];
        const Standing st = standing(all, v);
        char buf[240];
        std::snprintf(buf, sizeof buf, "| %s | %ld | %s | %.1f | %.0f | %.1f | %.0f | %d of %d | %+.0f %% |\n",
                      balance::vehicleName(v), vehicle_catalogue::kind(v).price, strengthName(kStrengthOf[v]),
                      double(f.topSpeed), double(f.standingClimb), double(f.tipBack), double(f.airTurn), st.rank,
                      balance::kVehicleCount, 100.0 * (st.overMedian - 1.0));
        o << buf;
    }
}

// The kinds from the cheapest to the dearest.
std::vector<int> byPrice() {
    std::vector<int> ids(balance::kVehicleCount);
    std::iota(ids.begin(), ids.end(), 0);
    std::stable_sort(ids.begin(), ids.end(),
                     [](int a, int b) { return vehicle_catalogue::kind(a).price < vehicle_catalogue::kind(b).price; });
    return ids;
}

// How far a run reaches, for comparing kinds: one still going when it was stopped (at the game-time limit, or
// at the distance the check drives to) has kept its clock, so it counts as reaching the end of the map.
int reach(const RunResult& r) { return r.end == RunEnd::Limit ? SimpleLevel::kDefaultMapLength : r.distance; }

// Where a dearer kind, with the same upgrades, comes less far than a cheaper one (by over 3 %): "" if nowhere.
// runs: by vehicle id.
std::string priceFalls(const std::vector<RunResult>& runs) {
    std::string falls;
    const std::vector<int> ids = byPrice();
    int best = ids.front();
    for (size_t k = 1; k < ids.size(); ++k) {
        const int v = ids[k];
        if (reach(runs[size_t(v)]) < 0.97 * reach(runs[size_t(best)]))
            falls += std::string(falls.empty() ? "" : ", ") + balance::vehicleName(v) + " " +
                     std::to_string(runs[size_t(v)].distance) + " m < " + balance::vehicleName(best) + " " +
                     std::to_string(runs[size_t(best)].distance) + " m";
        if (reach(runs[size_t(v)]) > reach(runs[size_t(best)])) best = v;
    }
    return falls;
}

// The check's ladder: each kind against every cheaper kind that is slower on the flat (bare, fresh). Clocks
// are what ends a run, and a kind covers a gap between clocks by its speed, so a dearer kind cannot be held to
// come further than a cheaper, faster one; those pairs are named, not failed. Kinds that run out of time on
// the same stretch differ only by how far they coast, a few metres: within 1 % of the cheaper kind's reach
// they count as level, further than that short as a fall. runs and flatSpeed: by vehicle id.
struct LadderFalls {
    std::string shorter;  // a dearer kind over 1 % short of a cheaper, slower one
    std::string level;    // a dearer kind within 1 % of a cheaper, slower one (both short of the map end)
    std::string faster;   // a dearer kind short of a cheaper, faster one
    int further = 0, pairs = 0;
};
LadderFalls ladderFalls(const std::vector<RunResult>& runs, const std::vector<float>& flatSpeed) {
    LadderFalls f;
    const std::vector<int> ids = byPrice();
    const int mapEnd = SimpleLevel::kDefaultMapLength;
    for (size_t k = 1; k < ids.size(); ++k)
        for (size_t j = 0; j < k; ++j) {
            const int dear = ids[k], cheap = ids[j];
            const int a = std::min(reach(runs[size_t(dear)]), mapEnd), b = std::min(reach(runs[size_t(cheap)]), mapEnd);
            const bool slower = flatSpeed[size_t(cheap)] < flatSpeed[size_t(dear)];
            f.pairs += slower;
            if ((a == mapEnd && b == mapEnd) || a > b) {
                f.further += slower && a > b;
                continue;
            }
            std::string& into = !slower ? f.faster : a < b - b / 100 ? f.shorter : f.level;
            into += std::string(into.empty() ? "" : ", ") + balance::vehicleName(dear) + " " +
                    std::to_string(runs[size_t(dear)].distance) + " m, " + balance::vehicleName(cheap) + " " +
                    std::to_string(runs[size_t(cheap)].distance) + " m";
        }
    return f;
}

// runs[set][vehicle id]
void priceLadderTable(std::ostream& o, const std::vector<std::vector<RunResult>>& runs) {
    o << "\n### Dearer kinds, same upgrades: human-like driver on the forest, metres and end of run, cheapest "
         "first\n\n| vehicle | price |";
    for (const UpgradeSet& set : kSets) o << ' ' << set.name << " |";
    o << "\n|---|---|";
    for (size_t k = 0; k < std::size(kSets); ++k) o << "---|";
    o << '\n';
    for (int v : byPrice()) {
        o << "| " << balance::vehicleName(v) << " | " << vehicle_catalogue::kind(v).price << " |";
        for (size_t k = 0; k < std::size(kSets); ++k) o << ' ' << cell(runs[k][size_t(v)]) << " |";
        o << '\n';
    }
    o << "\nA run still going at the limit has kept its clock and counts as reaching the map end.\n";
    for (size_t k = 0; k < std::size(kSets); ++k) {
        const std::string falls = priceFalls(runs[k]);
        o << "\n- " << kSets[k].name << ": "
          << (falls.empty() ? "every dearer kind comes as far or further" : "less far: " + falls);
    }
    o << '\n';
}

// Box2D turns a body at most a quarter turn per solve: 94 rad/s at 1/60 s. The two fastest kinds' motor
// targets lie above it; the level solves each step as two of 1/120 s, which lifts it to 188 rad/s at twice
// the physics cost. The table keeps both, so the choice can be revisited.
void stepOptions(std::ostream& o) {
    o << "\n### The physics step: top speed m/s by engine level at one step of 1/60 s and at two of 1/120 s a "
         "frame\n\n| vehicle | step |";
    const int levels[] = {0, 3, 5, 7, 9, 11, 13, 15};
    for (int e : levels) o << " e" << e << " |";
    o << "\n|---|---|";
    for (size_t i = 0; i < std::size(levels); ++i) o << "---|";
    o << '\n';
    for (int v : {3, 7}) {
        for (int sub : {1, 2}) {
            o << "| " << balance::vehicleName(v) << " | " << (sub == 1 ? "1/60" : "2 x 1/120") << " |";
            for (int e : levels) {
                char buf[32];
                std::snprintf(buf, sizeof buf, " %.1f |", double(balance::measureTopSpeed(v, e, sub)));
                o << buf;
            }
            o << '\n';
        }
    }
}

// Each upgrade line alone, for the human-like driver on the forest: does distance rise (or hold) as the
// line rises?
struct LineFigures {
    int distance[4][4] = {};  // line, level index
    int falls = 0;            // steps down of more than 5 %
};
const int kLineLevels[] = {0, 5, 10, 15};

std::vector<LineFigures> upgradeLines(int jobs, const std::string& assets, int landscape) {
    std::vector<RunSetup> setups;
    for (int v = 0; v < balance::kVehicleCount; ++v)
        for (int line = 0; line < 4; ++line)
            for (int level : kLineLevels) {
                RunSetup r = setupOf(landscape, v, 0, BotKind::HumanLike);
                int* lines[] = {&r.upgrades.engine, &r.upgrades.suspension, &r.upgrades.tires, &r.upgrades.awd};
                *lines[line] = level;
                setups.push_back(r);
            }
    const std::vector<RunResult> results = runAll(setups, jobs, assets);
    std::vector<LineFigures> out(balance::kVehicleCount);
    for (int v = 0; v < balance::kVehicleCount; ++v)
        for (int line = 0; line < 4; ++line)
            for (int k = 0; k < 4; ++k) {
                const int d = results[size_t((v * 4 + line) * 4 + k)].distance;
                out[size_t(v)].distance[line][k] = d;
                if (k > 0 && d < 0.95 * out[size_t(v)].distance[line][k - 1]) ++out[size_t(v)].falls;
            }
    return out;
}

void upgradeLineTable(std::ostream& o, const std::vector<LineFigures>& lines) {
    o << "\n### Each upgrade line alone (others at 0), human-like driver on the forest: metres at levels 0 / 5 / 10 / 15"
         "\n\n| vehicle | engine | suspension | tyres | 4wd | falls of over 5 % |\n|---|---|---|---|---|---|\n";
    for (int v = 0; v < balance::kVehicleCount; ++v) {
        o << "| " << balance::vehicleName(v) << " |";
        for (int line = 0; line < 4; ++line) {
            const int* d = lines[size_t(v)].distance[line];
            o << ' ' << d[0] << " / " << d[1] << " / " << d[2] << " / " << d[3] << " |";
        }
        o << ' ' << lines[size_t(v)].falls << " |\n";
    }
}

// All the shop's purchases, cheapest first: landscapes, vehicles (the jeep is owned from the start), and
// every upgrade level of every vehicle.
std::vector<std::pair<long, std::string>> shop() {
    std::vector<std::pair<long, std::string>> items;
    for (int l = 1; l < landscape_catalogue::kKindCount; ++l)
        items.emplace_back(landscape_catalogue::kind(l).price, std::string("landscape ") + balance::landscapeName(l));
    for (int v = 1; v < vehicle_catalogue::kKindCount; ++v)
        items.emplace_back(vehicle_catalogue::kind(v).price,
                           std::string("vehicle ") + vehicle_catalogue::kind(v).baseName);
    for (int v = 0; v < balance::kVehicleCount; ++v)
        for (int line = 0; line < garage::kUpgradeLines; ++line)
            for (int level = 0; level < garage::kMaxUpgradeLevel; ++level)
                items.emplace_back(garage::upgradeCost(level), "upgrade");
    std::stable_sort(items.begin(), items.end());
    return items;
}

// The middle run's coins (a few runs to the map end would make a mean of them).
double medianCoins(std::vector<RunResult> runs) {
    if (runs.empty()) return 0.0;
    std::sort(runs.begin(), runs.end(), [](const RunResult& a, const RunResult& b) { return a.coins < b.coins; });
    const size_t n = runs.size();
    return n % 2 ? runs[n / 2].coins : 0.5 * (runs[n / 2 - 1].coins + runs[n / 2].coins);
}

long shopTotal() {
    long total = 0;
    for (const auto& item : shop()) total += item.first;
    return total;
}

struct Economy {
    int runsToFirstVehicle = -1;  // a beginner's career: human-like runs of the free jeep on the forest
    int runsToFirstLandscape = -1;
    double midCoins = 0;  // a mid-career run: the human driver, every kind and landscape, upgrades at 5
    long shopTotal = 0;
    long runsForShop = 0;
};

constexpr int kCareerRuns = 30;

// A beginner who saves: human-like runs (seeds 1, 2, ...) of the fresh jeep on the forest, one store for
// all of them, coins and achievements credited as the game credits them. The coins after each run.
std::vector<long> career(const std::string& assets, int runs = kCareerRuns) {
    std::vector<long> coins;
    const std::string command = "'" + self + "' --career " + std::to_string(runs) + " '" + assets + "'";
    if (FILE* in = popen(command.c_str(), "r")) {
        char line[64];
        while (std::fgets(line, sizeof line, in)) coins.push_back(std::atol(line));
        pclose(in);
    }
    return coins;
}

int runCareer(int runs, const std::string& assets) {
    balance::BalanceGame game;
    if (!openGame(game, assets)) return 1;
    for (int k = 0; k < runs; ++k) {
        RunSetup s = setupOf(0, 0, 0, BotKind::HumanLike, uint32_t(k + 1));
        s.freshStore = k == 0;
        game.drive(s);
        std::printf("%ld\n", game.storedCoins());
    }
    return 0;
}

Economy economy(std::ostream& o, const Sweep& s, const std::string& assets) {
    o << "\n### Coins per run against distance (every run of the sweep)\n\n| metres | runs | median coins | "
         "coins per metre |\n|---|---|---|---|\n";
    const int edges[] = {0, 100, 300, 1000, 2000, 4000, 8000, 15000, 30000, 1 << 30};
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
    Economy e;
    const std::vector<long> saved = career(assets);
    o << "\n### A beginner's savings\n\nHuman-like runs of the free jeep on the forest (seeds 1, 2, ...), one "
         "store, nothing spent: coins after each run.\n\n| run | coins |\n|---|---|\n";
    for (size_t k = 0; k < saved.size(); ++k) {
        if (k < 12 || (k + 1) % 5 == 0) o << "| " << k + 1 << " | " << saved[k] << " |\n";
        if (e.runsToFirstLandscape < 0 && saved[k] >= landscape_catalogue::kind(1).price)
            e.runsToFirstLandscape = int(k) + 1;
        if (e.runsToFirstVehicle < 0 && saved[k] >= vehicle_catalogue::kind(1).price) e.runsToFirstVehicle = int(k) + 1;
    }
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "\nThe first landscape (%ld coins) after %d runs, the first vehicle (%ld coins) "
                  "after %d runs (-1: not within %d).\n",
                  landscape_catalogue::kind(1).price, e.runsToFirstLandscape, vehicle_catalogue::kind(1).price,
                  e.runsToFirstVehicle, kCareerRuns);
    o << buf;

    std::vector<RunResult> mid;
    for (int v = 0; v < balance::kVehicleCount; ++v)
        for (int l = 0; l < balance::kLandscapeCount; ++l) mid.push_back(s.at(1, v, l, 1));
    e.midCoins = medianCoins(mid);
    const auto items = shop();
    const double per = std::max(e.midCoins, 1.0);
    std::snprintf(buf, sizeof buf,
                  "\n### Runs to afford each purchase\n\nA mid-career run: the human-like driver, "
                  "upgrades at 5, the median over every kind and landscape: %.0f coins.\n\n",
                  e.midCoins);
    o << buf
      << "| purchase | price | such runs for it alone | for everything up to it, cheapest first |\n"
         "|---|---|---|---|\n";
    long cumulative = 0;
    for (const auto& [price, name] : items) {
        cumulative += price;
        if (name == "upgrade") continue;
        std::snprintf(buf, sizeof buf, "| %s | %ld | %.0f | %.0f |\n", name.c_str(), price, std::ceil(price / per),
                      std::ceil(cumulative / per));
        o << buf;
    }
    e.shopTotal = cumulative;
    e.runsForShop = long(std::ceil(cumulative / per));
    std::snprintf(buf, sizeof buf,
                  "\nThe whole shop (every upgrade level included): %ld coins, %ld such runs. One "
                  "upgrade level costs 400 to %d coins.\n",
                  e.shopTotal, e.runsForShop, garage::upgradeCost(14));
    o << buf;
    return e;
}

// --- the goals the content is held to ----------------------------------------------------------------

struct Checks {
    int failed = 0;
    void expect(bool ok, const std::string& goal, const std::string& figure) {
        std::printf("%s  %s: %s\n", ok ? "ok  " : "FAIL", goal.c_str(), figure.c_str());
        if (!ok) ++failed;
    }
};

std::string metres(const RunResult& r) { return std::to_string(r.distance) + " m " + balance::endName(r.end); }

int check(int jobs, const std::string& assets) {
    Checks c;
    std::vector<RunSetup> setups;
    // Controllable: the plain driver's first 100 m with every kind, landscape and upgrade set.
    for (int v = 0; v < balance::kVehicleCount; ++v)
        for (int l = 0; l < balance::kLandscapeCount; ++l)
            for (const UpgradeSet& set : kSets) {
                RunSetup r = setupOf(l, v, set.level, BotKind::Plain);
                r.untilMetres = 100;
                r.maxSeconds = 120;
                setups.push_back(r);
            }
    const size_t plainEnd = setups.size();
    // Difficulty: a beginner's jeep on the forest; the fully upgraded super car on every landscape.
    setups.push_back(setupOf(0, 0, 0, BotKind::HumanLike));
    for (int l = 0; l < balance::kLandscapeCount; ++l) setups.push_back(setupOf(l, 7, 15, BotKind::HumanLike));
    // Planet: a maxed jeep that flies over the clocks still takes them.
    RunSetup planet = setupOf(2, 0, 15, BotKind::Autopilot);
    planet.maxSeconds = 600;
    setups.push_back(planet);
    // Passable: the best bot with the strongest kinds, fully upgraded, on every landscape.
    const size_t passableBegin = setups.size();
    for (int l = 0; l < balance::kLandscapeCount; ++l)
        for (int v : {2, 7}) {
            // The clock stopped: the road, not the time, decides where a run ends.
            RunSetup r = setupOf(l, v, 15, BotKind::Autopilot);
            r.clockStopped = true;
            setups.push_back(r);
        }
    // Economy: the mid-career runs the whole shop is counted in.
    const size_t midBegin = setups.size();
    for (int v = 0; v < balance::kVehicleCount; ++v)
        for (int l = 0; l < balance::kLandscapeCount; ++l) {
            // A run past 10 km pays far above the median whatever its length, so it stops there.
            RunSetup r = setupOf(l, v, 5, BotKind::HumanLike);
            r.untilMetres = 10000;
            setups.push_back(r);
        }
    // Determinism: the same run twice, in different workers.
    const size_t twiceBegin = setups.size();
    for (int k = 0; k < 2; ++k) setups.push_back(setupOf(3, 4, 5, BotKind::HumanLike, 9));
    // Upgrades help: one line alone at 0 / 5 / 10 / 15 (human-like, forest): the engine line of every kind,
    // and the 4wd line of the two kinds it once stranded (buggy, super). A run that comes 15 km counts as
    // 15 km, which keeps the check short and still sees most falls there were (to 1.9-14.8 km).
    struct LineRuns {
        int vehicle;
        const char* line;
        size_t at[4];
    };
    std::vector<LineRuns> lines;
    for (int v = 0; v < balance::kVehicleCount; ++v) {
        LineRuns engine{v, "engine", {}};
        for (int k = 0; k < 4; ++k) {
            engine.at[k] = setups.size();
            RunSetup r = setupOf(0, v, 0, BotKind::HumanLike);
            r.upgrades.engine = kLineLevels[k];
            r.untilMetres = 15000;
            setups.push_back(r);
        }
        lines.push_back(engine);
        if (v != 4 && v != 7) continue;
        LineRuns awd{v, "4wd", {engine.at[0]}};
        for (int k = 1; k < 4; ++k) {
            awd.at[k] = setups.size();
            RunSetup r = setupOf(0, v, 0, BotKind::HumanLike);
            r.upgrades.awd = kLineLevels[k];
            r.untilMetres = 15000;
            setups.push_back(r);
        }
        lines.push_back(awd);
    }
    // Distinct: the forest ladder (every line at 0 and at 5) with two more seeds of the human-like driver. A
    // run that comes 6 km has kept its clock through the whole cycle of five chunks, so it stops there.
    const size_t ladderBegin = setups.size();
    for (int level : {0, 5})
        for (int v = 0; v < balance::kVehicleCount; ++v)
            for (uint32_t seed : {2u, 3u}) {
                RunSetup r = setupOf(0, v, level, BotKind::HumanLike, seed);
                r.untilMetres = 6000;
                setups.push_back(r);
            }
    // Economy on every path: each kind fresh on the city, the first landscape a beginner buys, the planet and
    // the mountains (at 5 they are mid-career runs). A run that comes 6 km has kept its clock through the cycle.
    const int pathLands[] = {1, 2, 3};
    const size_t pathBegin = setups.size();
    for (int l : pathLands)
        for (int v = 0; v < balance::kVehicleCount; ++v) {
            RunSetup r = setupOf(l, v, 0, BotKind::HumanLike);
            r.untilMetres = 6000;
            setups.push_back(r);
        }
    // Upgrades help: every kind maxed on every landscape, to 6 km like the fresh runs it is held against; the
    // super car's (the last id) are the difficulty runs above.
    const size_t maxedBegin = setups.size();
    for (int l = 0; l < balance::kLandscapeCount; ++l)
        for (int v = 0; v < balance::kVehicleCount - 1; ++v) {
            RunSetup r = setupOf(l, v, 15, BotKind::HumanLike);
            r.untilMetres = 6000;
            setups.push_back(r);
        }
    const std::vector<RunResult> results = runAll(setups, jobs, assets);

    std::string flips;
    int wheelie = 0;
    for (size_t i = 0; i < plainEnd; ++i) {
        const RunResult& r = results[i];
        wheelie += r.wheelieBonus;
        if (r.end != RunEnd::Limit || r.distance < 100) {
            const RunSetup& s = setups[i];
            flips += std::string(flips.empty() ? "" : ", ") + balance::vehicleName(s.vehicle) + " on the " +
                     balance::landscapeName(s.landscape) + " at level " + std::to_string(s.upgrades.engine) + ": " +
                     metres(r);
        }
    }
    c.expect(flips.empty(), "controllable: the plain driver passes 100 m with every kind, landscape and upgrade set",
             flips.empty() ? "all 96 do" : flips);

    const RunResult& beginner = results[plainEnd];
    c.expect(beginner.end == RunEnd::TimeUp && beginner.distance >= 1500 && beginner.distance <= 4000,
             "difficulty: a fresh jeep (human-like) on the forest runs out of time between 1.5 and 4 km",
             metres(beginner));
    int ends = 0;
    std::string supers;
    for (int l = 0; l < balance::kLandscapeCount; ++l) {
        const RunResult& r = results[plainEnd + 1 + size_t(l)];
        ends += r.end == RunEnd::MapEnd;
        supers += std::string(l ? ", " : "") + balance::landscapeName(l) + " " + metres(r);
    }
    c.expect(ends >= 1 && ends < balance::kLandscapeCount,
             "difficulty: a maxed super car (human-like) reaches the map end on some landscapes, not all", supers);
    // maxed[landscape][vehicle id], human-like, seed 1.
    std::vector<std::vector<RunResult>> maxed(balance::kLandscapeCount);
    for (int l = 0; l < balance::kLandscapeCount; ++l) {
        for (int v = 0; v < balance::kVehicleCount - 1; ++v)
            maxed[size_t(l)].push_back(results[maxedBegin + size_t(l * (balance::kVehicleCount - 1) + v)]);
        maxed[size_t(l)].push_back(results[plainEnd + 1 + size_t(l)]);
    }
    // A fast car flies high over the road: a clock it passes under it must still be taken.
    const RunResult& flier = results[plainEnd + 5];
    std::string missed;
    int passed = flier.clocksPassed;
    auto missedBy = [&missed](const RunResult& r, const std::string& who) {
        if (r.clocks >= r.clocksPassed) return;
        missed += std::string(missed.empty() ? "" : ", ") + who + " took " + std::to_string(r.clocks) + " of " +
                  std::to_string(r.clocksPassed) + " in " + metres(r);
    };
    missedBy(flier, "the jeep (autopilot) on the planet");
    for (int l = 0; l < balance::kLandscapeCount; ++l)
        for (int v = 0; v < balance::kVehicleCount; ++v) {
            const RunResult& r = maxed[size_t(l)][size_t(v)];
            passed += r.clocksPassed;
            missedBy(r, std::string(balance::vehicleName(v)) + " on the " + balance::landscapeName(l));
        }
    c.expect(missed.empty() && flier.clocksPassed >= 8,
             "clocks reachable: every maxed kind (human-like) on every landscape, and a maxed jeep with the autopilot "
             "on the planet, take every clock they pass, also flying over it",
             missed.empty() ? "all " + std::to_string(passed) + " clocks passed taken (the jeep on the planet: " +
                                  std::to_string(flier.clocks) + " in " + metres(flier) + ")"
                            : missed);

    // A stretch nobody passes stops both runs (the clock stopped) short of the map end: named with where each
    // ended, and whether it stood (under 20 m in its last 40 s) or crashed.
    std::string stuck, passes;
    for (int l = 0; l < balance::kLandscapeCount; ++l) {
        const RunResult& a = results[passableBegin + size_t(2 * l)];
        const RunResult& b = results[passableBegin + size_t(2 * l + 1)];
        std::string both;
        for (const RunResult* r : {&a, &b}) {
            both += std::string(r == &a ? " monster " : " / super ") + std::to_string(r->distance) + " m";
            if (r->end == RunEnd::Crash) both += " crash";
            else if (r->end != RunEnd::MapEnd && r->metresLast40 < 20) both += " stood";
        }
        passes += std::string(l ? ", " : "") + balance::landscapeName(l) + both;
        if (a.end != RunEnd::MapEnd && b.end != RunEnd::MapEnd) {
            const int farthest = std::max(a.distance, b.distance);
            stuck += std::string(stuck.empty() ? "" : ", ") + balance::landscapeName(l) + " stops everyone by " +
                     std::to_string(farthest) + " m (chunk " + std::to_string((farthest / 1000) % 5) + "):" + both;
        }
    }
    c.expect(stuck.empty(),
             "passable: on every landscape a fully upgraded monster truck or super car (autopilot, the clock stopped) "
             "reaches the map end",
             stuck.empty() ? passes : stuck);

    const std::string first = encode(results[twiceBegin]), second = encode(results[twiceBegin + 1]);
    c.expect(first == second && results[twiceBegin].end != RunEnd::NoRun, "deterministic: the same run twice",
             first + (first == second ? "" : " then " + second));

    std::string falls;
    for (const LineRuns& l : lines)
        for (int k = 1; k < 4; ++k) {
            const int before = results[l.at[k - 1]].distance, now = results[l.at[k]].distance;
            if (now < 0.95 * before)
                falls += std::string(falls.empty() ? "" : ", ") + balance::vehicleName(l.vehicle) + " " + l.line + " " +
                         std::to_string(kLineLevels[k - 1]) + " -> " + std::to_string(kLineLevels[k]) + ": " +
                         std::to_string(before) + " -> " + std::to_string(now) + " m";
        }
    c.expect(
        falls.empty(),
        "upgrades help: distance does not fall by over 5 % as the engine line (every kind) or the buggy's and super "
        "car's 4wd line rises (human-like, forest, up to 15 km)",
        falls.empty() ? "no fall" : falls);

    // Maxed against fresh, the same kind on the same landscape (seed 1; on the forest the fresh run is the engine
    // line's first). Runs that end in the same gap between clocks differ by how far each coasts, so a maxed car
    // short of the fresh one by at most 1 % of its reach counts as level.
    auto freshRun = [&](int l, int v) -> const RunResult& {
        if (l > 0) return results[pathBegin + size_t((l - 1) * balance::kVehicleCount + v)];
        const auto engine = std::find_if(lines.begin(), lines.end(), [v](const LineRuns& r) {
            return r.vehicle == v && std::string(r.line) == "engine";
        });
        return results[engine->at[0]];
    };
    std::string shorter;
    int further = 0;
    for (int l = 0; l < balance::kLandscapeCount; ++l)
        for (int v = 0; v < balance::kVehicleCount; ++v) {
            const RunResult &top = maxed[size_t(l)][size_t(v)], &start = freshRun(l, v);
            const int a = std::min(reach(top), SimpleLevel::kDefaultMapLength);
            const int b = std::min(reach(start), SimpleLevel::kDefaultMapLength);
            further += a > b;
            if (a < b - b / 100)
                shorter += std::string(shorter.empty() ? "" : ", ") + balance::vehicleName(v) + " on the " +
                           balance::landscapeName(l) + ": maxed " + metres(top) + ", fresh " + metres(start);
        }
    c.expect(shorter.empty(),
             "upgrades help: a maxed car comes as far as the same kind fresh, or short by at most 1 %, on every "
             "landscape (human-like)",
             shorter.empty() ? "further in " + std::to_string(further) + " of 32" +
                                   (further < 32 ? ", level within 1 % in the rest" : "")
                             : shorter);

    const std::vector<RunResult> mid(results.begin() + long(midBegin), results.begin() + long(twiceBegin));
    const double midCoins = medianCoins(mid);
    // The runs stop at 10 km, which leaves the median as a full run's only while fewer than half come that far.
    const long capped = std::count_if(mid.begin(), mid.end(), [](const RunResult& r) { return r.distance >= 10000; });
    c.expect(2 * capped < long(mid.size()),
             "economy: fewer than half the mid-career runs come 10 km (the median is a whole run)",
             std::to_string(capped) + " of " + std::to_string(mid.size()));
    const long shopRuns = long(std::ceil(double(shopTotal()) / std::max(midCoins, 1.0)));
    c.expect(shopRuns >= 200 && shopRuns <= 2000,
             "economy: the whole shop takes several hundred mid-career runs (human-like, upgrades at 5, median coins)",
             std::to_string(shopRuns) + " runs of " + std::to_string(long(midCoins)) + " coins");

    // No wheelie bonus, in the plain runs and in the human-like ones.
    std::string wheelies;
    for (size_t i = 0; i < results.size(); ++i) {
        if (i >= plainEnd) wheelie += results[i].wheelieBonus;
        if (results[i].wheelieBonus > 0)
            wheelies += std::string(", ") + balance::vehicleName(setups[i].vehicle) + " on the " +
                        balance::landscapeName(setups[i].landscape) + " at level " +
                        std::to_string(setups[i].upgrades.engine) + ": " + std::to_string(results[i].wheelieBonus);
    }
    c.expect(wheelie == 0, "no wheelie bonus: jump bonus paid with a wheel on the ground for 0.25 s, every run above",
             std::to_string(wheelie) + " coins" + wheelies);

    // The goal's last run is the 10th: the career needs go no further.
    const std::vector<long> saved = career(assets, 10);
    int runs = -1;
    for (size_t k = 0; k < saved.size() && runs < 0; ++k)
        if (saved[k] >= vehicle_catalogue::kind(1).price) runs = int(k) + 1;
    c.expect(runs >= 5 && runs <= 10, "economy: a beginner saves for the first vehicle in 5-10 human-like runs",
             std::to_string(runs) + " runs");

    // Upgrades help: top speed rises with every engine level, for every kind.
    std::string flat;
    balance::BalanceGame game;
    if (!openGame(game, assets)) return 1;
    for (int v = 0; v < balance::kVehicleCount; ++v) {
        float last = 0.f;
        for (int e = 0; e <= balance::kMaxLevel; ++e) {
            const float top = balance::measureTopSpeed(v, e);
            if (top <= last + 0.2f)
                flat += std::string(flat.empty() ? "" : ", ") + balance::vehicleName(v) + " e" + std::to_string(e);
            last = top;
        }
    }
    c.expect(flat.empty(), "upgrades help: top speed rises with every engine level, every kind",
             flat.empty() ? "every level" : "no gain at " + flat);
    // Distinct: each kind stands out in its strength; a dearer kind comes as far or further with the same
    // upgrades. The forest runs above are the ladder: every line at 0 (the engine lines' first runs, to
    // 15 km) and every line at 5 (the mid-career runs, to 10 km).
    const std::vector<balance::Strengths> all = strengths(0);
    std::string dull;
    for (int v = 0; v < balance::kVehicleCount; ++v) {
        const Standing st = standing(all, v);
        if (st.standsOut()) continue;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s%s in %s: rank %d, %+.0f %% over the median", dull.empty() ? "" : ", ",
                      balance::vehicleName(v), strengthName(kStrengthOf[v]), st.rank, 100.0 * (st.overMedian - 1.0));
        dull += buf;
    }
    c.expect(dull.empty(),
             "distinct: each kind is among the best three in its strength and 5 % above the median (bare, fresh)",
             dull.empty() ? "every kind" : dull);
    // Seed 1's runs are the engine lines' first runs (every line at 0) and the mid-career forest runs (at 5);
    // each kind's figure is the median of its three seeds, so one unlucky run does not decide.
    std::vector<RunResult> fresh(balance::kVehicleCount), some(balance::kVehicleCount);
    for (const LineRuns& l : lines)
        if (std::string(l.line) == "engine") fresh[size_t(l.vehicle)] = results[l.at[0]];
    for (int v = 0; v < balance::kVehicleCount; ++v)
        some[size_t(v)] = results[midBegin + size_t(v * balance::kLandscapeCount)];
    for (int set = 0; set < 2; ++set)
        for (int v = 0; v < balance::kVehicleCount; ++v) {
            RunResult& seedOne = set == 0 ? fresh[size_t(v)] : some[size_t(v)];
            const size_t at = ladderBegin + size_t((set * balance::kVehicleCount + v) * 2);
            RunResult three[] = {seedOne, results[at], results[at + 1]};
            std::sort(std::begin(three), std::end(three),
                      [](const RunResult& a, const RunResult& b) { return reach(a) < reach(b); });
            seedOne = three[1];
        }
    std::vector<float> flatSpeed;
    for (const balance::Strengths& st : all) flatSpeed.push_back(st.topSpeed);
    const LadderFalls freshFalls = ladderFalls(fresh, flatSpeed), someFalls = ladderFalls(some, flatSpeed);
    std::string ladder;
    for (const LadderFalls* f : {&freshFalls, &someFalls}) {
        ladder += std::string(f == &freshFalls ? "at 0: " : "; at 5: ") + "further in " + std::to_string(f->further) +
                  " of " + std::to_string(f->pairs) + " pairs";
        if (!f->shorter.empty()) ladder += "; SHORT: " + f->shorter;
        if (!f->level.empty()) ladder += "; level: " + f->level;
        if (!f->faster.empty()) ladder += "; short of a cheaper kind faster on the flat: " + f->faster;
    }
    c.expect(freshFalls.shorter.empty() && someFalls.shorter.empty(),
             "distinct: a dearer kind comes further than every cheaper kind slower on the flat, or level within 1 % "
             "(human-like, forest, every line at 0 and at 5, median of 3 seeds)",
             ladder);
    // Economy on every path: a player who buys any kind and drives the forest (median of 3 seeds), the city, the
    // planet or the mountains on it, fresh or with every line at 5. A run that comes 6 km has kept its clock through
    // the whole cycle and would pay a 30 km run.
    std::string paths, fewestOn;
    for (int l = 0; l < balance::kLandscapeCount; ++l) {
        long fewest = -1;
        for (int set = 0; set < 2; ++set)
            for (int v = 0; v < balance::kVehicleCount; ++v) {
                const size_t k = size_t(l - 1);  // the fresh runs' place among pathLands
                const RunResult& r = l == 0 ? (set == 0 ? fresh[size_t(v)] : some[size_t(v)])
                                            : results[set == 0 ? pathBegin + k * balance::kVehicleCount + size_t(v)
                                                               : midBegin + size_t(v * balance::kLandscapeCount + l)];
                const bool kept = reach(r) >= 6000;
                const long n = kept ? 0 : long(std::ceil(double(shopTotal()) / std::max(r.coins, 1)));
                if (fewest < 0 || n < fewest) fewest = n;
                if (kept || n < 200)
                    paths += std::string(paths.empty() ? "" : ", ") + balance::vehicleName(v) + " at " +
                             std::to_string(set * 5) + " on the " + balance::landscapeName(l) + ": " +
                             (kept ? metres(r) + ", keeps its clock"
                                   : std::to_string(r.coins) + " coins, " + std::to_string(n) + " runs");
            }
        fewestOn += std::string(l ? ", " : "") + balance::landscapeName(l) + " " + std::to_string(fewest);
    }
    c.expect(paths.empty(),
             "economy: on every path on every landscape (each kind at 0 and at 5) the whole shop takes several "
             "hundred runs",
             paths.empty() ? "the fewest runs: " + fewestOn : paths + " (the fewest runs: " + fewestOn + ")");
    std::printf("%d of the goals above failed\n", c.failed);
    return c.failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int jobs = 8;
    std::string out, assets = RF_ASSETS_DIR;
    bool check = false, bareOnly = false, linesOnly = false, strengthsOnly = false;
    std::string runs;
    int careerRuns = 0;
    self = std::filesystem::canonical("/proc/self/exe").string();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--jobs" && i + 1 < argc) jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--check") check = true;
        else if (a == "--bare") bareOnly = true;
        else if (a == "--lines") linesOnly = true;
        else if (a == "--strengths") strengthsOnly = true;
        else if (a == "--runs" && i + 1 < argc) runs = argv[++i];
        else if (a == "--career" && i + 1 < argc) careerRuns = std::atoi(argv[++i]);
        else assets = a;
    }
    if (!std::filesystem::is_directory(assets + "/levels")) {
        std::fprintf(stderr, "no built content in %s\n", assets.c_str());
        return 1;
    }
    if (!runs.empty()) return runWorker(runs, assets);
    if (careerRuns > 0) return runCareer(careerRuns, assets);
    if (check) return ::check(jobs, assets);
    std::ostringstream report;
    report << "## Balance report\n";
    if (bareOnly) {
        balance::BalanceGame game;
        if (!openGame(game, assets)) return 1;
        bareTables(report);
        stepOptions(report);
        std::fputs(report.str().c_str(), stdout);
        return 0;
    }
    if (strengthsOnly) {
        std::vector<RunSetup> setups;
        for (const UpgradeSet& set : kSets)
            for (int v = 0; v < balance::kVehicleCount; ++v)
                setups.push_back(setupOf(0, v, set.level, BotKind::HumanLike));
        const std::vector<RunResult> ladder = runAll(setups, jobs, assets);
        std::vector<std::vector<RunResult>> bySet(std::size(kSets));
        for (size_t i = 0; i < ladder.size(); ++i) bySet[i / balance::kVehicleCount].push_back(ladder[i]);
        balance::BalanceGame game;
        if (!openGame(game, assets)) return 1;
        strengthTable(report, strengths(0));
        priceLadderTable(report, bySet);
        std::fputs(report.str().c_str(), stdout);
        return 0;
    }
    if (linesOnly) {
        upgradeLineTable(report, upgradeLines(jobs, assets, 0));
        std::fputs(report.str().c_str(), stdout);
        return 0;
    }
    const Sweep s = sweep(jobs, assets);
    distanceTables(report, s);
    {
        std::vector<std::vector<RunResult>> ladder(std::size(kSets));
        for (size_t k = 0; k < std::size(kSets); ++k)
            for (int v = 0; v < balance::kVehicleCount; ++v) ladder[k].push_back(s.at(1, v, 0, int(k)));
        priceLadderTable(report, ladder);
    }
    upgradeLineTable(report, upgradeLines(jobs, assets, 0));
    planetAndWheelies(report, s);
    {
        // The bare vehicles need the content loaded in this process too.
        balance::BalanceGame game;
        if (!openGame(game, assets)) return 1;
        strengthTable(report, strengths(0));
        bareTables(report);
        stepOptions(report);
    }
    economy(report, s, assets);
    std::fputs(report.str().c_str(), stdout);
    if (!out.empty()) std::ofstream(out) << report.str();
    return 0;
}
