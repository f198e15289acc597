/*
 * Turns the command line into a HostOptions value in two stages. parseHostOptions walks the words
 * once and reports the first mistake it meets; checkHostFiles then takes the same value, replaces
 * empty asset and store paths with real ones and creates the store's folder. The second stage has
 * to run before the paths are used, since an empty string there stands for "not given". Both
 * stages hand their message back through OptionsError and print nothing themselves.
 */
#include "hosts/desktop/HostOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "game/app/AppDelegate.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// True only when the whole text is one number. from_chars skips no blanks and takes no plus sign,
// reports a value too big for long through ec, and leaves p at the first character it could not
// use, so "12px" fails on p != end. In that case out already holds 12, so callers must not use it
// after a false return.
bool parseInt(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

bool parseSeconds(const std::string& text, double& out) {
    // strtod consumes nothing of an empty text, which would leave end equal to the end of the
    // string and pass the test below.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan" and turns "1e999" into infinity; isfinite refuses all
    // three. The sign is left to the caller.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// "960x640": both sides whole, positive and of a size a GPU can hold.
bool parseFrame(const std::string& text, int& w, int& h) {
    // Splits at the first x, so "960x640x2" leaves "640x2" for the height, which parseInt refuses.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long lw = 0, lh = 0;
    if (!parseInt(text.substr(0, x), lw) || !parseInt(text.substr(x + 1), lh)) return false;
    // The range is checked while the sides are still long, so the casts below cannot lose digits.
    // w and h are written only once both sides have passed.
    if (lw < 16 || lh < 16 || lw > 8192 || lh > 8192) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

}  // namespace

// The ranges and defaults quoted in this text are typed by hand; the parser below and the initial
// values in HostOptions hold the ones that count, so a change to either has to be made here too.
std::string hostUsage() {
    return "usage: ridgefall [options]\n"
           "  --frame WxH          frame size in pixels (default 960x640)\n"
           "  --assets PATH        asset folder, or a zip or APK holding them under assets/ (default: the\n"
           "                       assets folder, else assets.zip, beside the build)\n"
           "  --store PATH         key/value store file (default under $XDG_DATA_HOME/ridgefall/)\n"
           "  --headless           no window and no sound device; fixed 1/60 s frames, as fast as possible\n"
           "  --renderer null|gles drawing backend when headless (default: the frames of the script's\n"
           "                       screenshots through gles, the others through null)\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --frames N           stop after N frames\n"
           "  --script FILE        timed inputs, one command a line\n"
           "  --events             print the event log (JSON lines) on standard output\n"
           "  --stats              print one JSON line of run figures at exit\n"
           "  --demo               show the engine demo instead of the game\n"
           "  --run LEVEL,VEHICLE  start straight into a run: landscape 0-3, vehicle 0-7\n"
           "  --offer-coins N      the coin offers pay N coins (default: they pay none)\n"
           "  --help               this text\n"
           "script lines (T in seconds of game time, X Y in frame pixels from the top left):\n"
           "  at T touch X Y [hold D] | down X Y | move X Y | up X Y | back | background | foreground | quit\n"
           "  at T screenshot PATH | press FRAME[#N] | glcontext | autopilot off |\n"
           "  at T autopilot on [plain|human [SEED]] [until METRES]   the perfect driver unless plain (the right\n"
           "                       pedal only) or human (late, noisy thumbs; seeded) is named\n"
           "  at summary COMMAND    when the autopilot's run shows its summary (before it taps it away)\n";
}

// Words are handled from left to right, and a repeated option overwrites the earlier one, so
// "--frames 10 --frames 20" runs 20 frames. Rules that involve two options wait until the loop is
// over, which keeps the order of the words from mattering.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, OptionsError& error) {
    HostOptions o;
    // Fills in the message and yields the empty result, so a branch can refuse in a single return
    // statement.
    auto fail = [&](std::string message) -> std::optional<HostOptions> {
        error.message = std::move(message);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only words starting with "--" are split, and at the first equals sign, so "--assets=a=b"
        // gives the name "--assets" and the value "a=b".
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        // Takes the inline value if there is one, else consumes the next word and moves i past it
        // so the loop does not read it as an option. An inline value may be empty ("--store=") and
        // still counts as given, which is why the path options also test for an empty string.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // A switch refuses an inline value, so "--headless=0" is an error instead of turning
        // headless mode on.
        auto flag = [&](bool& out) {
            if (inlineValue) return false;
            out = true;
            return true;
        };
        std::string v;
        if (name == "--frame") {
            if (!value(v)) return fail("option --frame needs a value WxH");
            if (!parseFrame(v, o.frameWidth, o.frameHeight))
                return fail("option --frame: '" + v + "' is not WxH with sides from 16 to 8192");
        } else if (name == "--assets") {
            // An empty path must not get through: checkHostFiles would read it as "not given" and
            // search beside the executable. The same holds for --store, and an empty --script
            // would pass for no script at all.
            if (!value(v) || v.empty()) return fail("option --assets needs a folder or a zip file");
            o.assets = v;
        } else if (name == "--store") {
            if (!value(v) || v.empty()) return fail("option --store needs a path");
            o.storePath = v;
        } else if (name == "--script") {
            if (!value(v) || v.empty()) return fail("option --script needs a file");
            o.scriptPath = v;
        } else if (name == "--renderer") {
            if (!value(v)) return fail("option --renderer needs null or gles");
            if (v == "null") o.renderer = RendererChoice::Null;
            else if (v == "gles") o.renderer = RendererChoice::Gles;
            else return fail("option --renderer: '" + v + "' is neither null nor gles");
        } else if (name == "--seconds") {
            double s = 0;
            if (!value(v)) return fail("option --seconds needs a number");
            if (!parseSeconds(v, s) || s <= 0) return fail("option --seconds: '" + v + "' is not a positive number");
            o.seconds = s;
        } else if (name == "--frames") {
            long n = 0;
            if (!value(v)) return fail("option --frames needs a number");
            if (!parseInt(v, n) || n <= 0) return fail("option --frames: '" + v + "' is not a positive whole number");
            o.frames = n;
        } else if (name == "--headless") {
            if (!flag(o.headless)) return fail("option --headless takes no value");
        } else if (name == "--events") {
            if (!flag(o.events)) return fail("option --events takes no value");
        } else if (name == "--stats") {
            if (!flag(o.stats)) return fail("option --stats takes no value");
        } else if (name == "--demo") {
            if (!flag(o.demo)) return fail("option --demo takes no value");
        } else if (name == "--run") {
            if (!value(v)) return fail("option --run needs LEVEL,VEHICLE");
            // Splits at the first comma, so "1,2,3" fails because "2,3" is no whole number. Both
            // parts are checked before either is stored, so runLevel and runVehicle are set
            // together or not at all.
            const auto comma = v.find(',');
            long level = -1, vehicle = -1;
            if (comma == std::string::npos || !parseInt(v.substr(0, comma), level) ||
                !parseInt(v.substr(comma + 1), vehicle) || level < 0 || level > 3 || vehicle < 0 || vehicle > 7)
                return fail("option --run: '" + v + "' is not LEVEL,VEHICLE with a landscape 0-3 and a vehicle 0-7");
            o.runLevel = int(level);
            o.runVehicle = int(vehicle);
        } else if (name == "--offer-coins") {
            long n = 0;
            if (!value(v)) return fail("option --offer-coins needs a number");
            // The upper bound also keeps the cast to int below exact. Zero is accepted and differs
            // from leaving the option out: the offers then run their paying path with 0 coins.
            if (!parseInt(v, n) || n < 0 || n > 1000000)
                return fail("option --offer-coins: '" + v + "' is not a whole number from 0 to 1000000");
            o.offerCoins = int(n);
        } else if (name == "--help" || name == "-h") {
            // Parsing goes on after the help switch, so a mistake elsewhere on the line still
            // fails the whole parse.
            o.help = true;
        } else {
            // Quotes the word as typed; name may have lost its "=value" part by now.
            return fail("unknown option '" + args[i] + "'");
        }
    }
    if (o.seconds && o.frames) return fail("options --seconds and --frames exclude each other");
    if (o.demo && o.runLevel) return fail("options --demo and --run exclude each other");
    // Automatic doubles as "not named", so this catches an explicit --renderer wherever --headless
    // stands on the line.
    if (o.renderer != RendererChoice::Automatic && !o.headless)
        return fail("option --renderer applies only with --headless");
    return o;
}

// Symbolic links are resolved first, so the search starts from where the program really lies. For
// /opt/g/build/bin/ridgefall it looks in /opt/g/build/bin, /opt/g/build, /opt/g and /opt, then
// gives up with an empty string. The error_code overloads make an unreadable or absent path count
// as "not there" instead of throwing.
std::string findAssetsBeside(const std::string& executablePath) {
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(fs::path(executablePath), ec).parent_path();
    for (int up = 0; up < 4 && !dir.empty(); ++up) {
        if (fs::is_directory(dir / "assets", ec)) return (dir / "assets").string();
        if (fs::is_regular_file(dir / "assets.zip", ec)) return (dir / "assets.zip").string();
        // The root is its own parent; without this stop the remaining rounds would test it again.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return {};
}

// The file name is appended without a separator, so this relies on the folder ending in a slash.
std::string defaultStorePath() {
    return engine::FileUtils::defaultWritablePathFor(AppDelegate::kApplicationName) + "store.db";
}

// Checks the assets, then the script, then the store. The store's folder is created last, so a
// command line refused for its assets or script leaves no new folder behind.
bool checkHostFiles(HostOptions& o, const std::string& executablePath, OptionsError& error) {
    std::error_code ec;
    if (o.assets.empty()) {
        o.assets = findAssetsBeside(executablePath);
        if (o.assets.empty()) {
            error.message = "no assets folder or assets.zip found beside " + executablePath +
                            "; give one with --assets";
            return false;
        }
    } else if (!fs::is_directory(o.assets, ec) && !fs::is_regular_file(o.assets, ec)) {
        error.message = "option --assets: no such folder or zip file '" + o.assets + "'";
        return false;
    }
    if (!o.scriptPath.empty()) {
        // Opened only to learn whether it can be read; the stream closes with this block and the
        // contents are not looked at.
        std::ifstream script(o.scriptPath);
        if (!script) {
            error.message = "option --script: cannot read '" + o.scriptPath + "'";
            return false;
        }
    }
    // A store that cannot be used as it is (damaged, a folder in its place, nowhere to write) does not
    // stop the game: the start sets it aside or plays on in memory, and says so.
    if (o.storePath.empty()) o.storePath = defaultStorePath();
    // A bare name such as "game.db" has no parent path, and then there is no folder to create.
    if (const fs::path folder = fs::path(o.storePath).parent_path(); !folder.empty())
        fs::create_directories(folder, ec);
    return true;
}

}  // namespace host
