/*
 * Gives the game library's version as a macro and through a C-linkage function.
 */
#pragma once

#define RIDGEFALL_VERSION "0.1.0"

extern "C" const char* ridgefall_library_version();
