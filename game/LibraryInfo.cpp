// Identifies the build of the game library, so a host can tell which one it loaded.
#include "game/LibraryInfo.h"

extern "C" const char* ridgefall_library_version() { return RIDGEFALL_VERSION; }
