#pragma once
// The command line of the ridgefall executable. Parsing only looks at the words; checkHostFiles then
// looks at the file system. Either reports a message that names the culprit, and the host exits 2.

#include <optional>
#include <string>
#include <vector>

namespace host {

enum class RendererChoice { Automatic, Null, Gles };

struct HostOptions {
    int frameWidth = 960;
    int frameHeight = 640;
    std::string assets;     // a folder, or a zip/APK with the tree under assets/; empty: found beside the executable
    std::string storePath;  // empty: under the user's data folder
    bool headless = false;
    RendererChoice renderer = RendererChoice::Automatic;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::string scriptPath;
    bool events = false;
    bool stats = false;
    bool help = false;
    bool demo = false;  // the engine demo instead of the game
    // --run LEVEL,VEHICLE: straight into a run of that landscape (0-3) and vehicle (0-7).
    std::optional<int> runLevel;
    std::optional<int> runVehicle;
    // --offer-coins N: the coin offers pay N coins, as the phone's offer wall would; absent, they pay none.
    std::optional<int> offerCoins;
};

struct OptionsError {
    std::string message;
};

// args excludes the program name. Accepts "--name value" and "--name=value".
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, OptionsError& error);

// The assets (folder or zip) must exist, the script must be readable; fills in the defaulted paths.
// Whether a zip is a usable one is found when the host opens it.
bool checkHostFiles(HostOptions& options, const std::string& executablePath, OptionsError& error);

// The assets nearest the executable: beside it or in one of the three folders above, a folder named
// "assets" before a file named "assets.zip" at each level.
std::string findAssetsBeside(const std::string& executablePath);
// store.db in the game's default writable folder: $XDG_DATA_HOME/ridgefall/, else ~/.local/share/ridgefall/.
std::string defaultStorePath();

std::string hostUsage();

}  // namespace host
