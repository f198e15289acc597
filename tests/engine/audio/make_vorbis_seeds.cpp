// Writes a few small Ogg Vorbis files into the folder given, as seeds for the decoder's fuzz target.
#include <cstdio>
#include <string>

#include "tests/engine/audio/OggTone.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_vorbis_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    rftest::writeOggTone(dir + "/mono.ogg", 1, 8000, 0.1, 440.0);
    rftest::writeOggTone(dir + "/stereo.ogg", 2, 11025, 0.05, 880.0);
    return 0;
}
