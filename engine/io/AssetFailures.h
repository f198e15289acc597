#pragma once
// The last packaged file that could not be loaded, and why. Loaders of sheets, textures, fonts, property
// lists and scene files note their failures here, so that a screen that then cannot be built can name
// the file when the game has to stop. Safe from any thread (chunk files load on a worker).

#include <string>
#include <string_view>

namespace engine {

void noteAssetFailure(std::string_view file, std::string_view why);
// "file: why" of the latest failure, on one line; empty when nothing has failed since the last clear.
std::string lastAssetFailure();
void clearAssetFailures();

}  // namespace engine
