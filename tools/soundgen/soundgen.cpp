// soundgen NAME OUT.ogg: synthesizes one of the game's sounds into an Ogg Vorbis file.
#include <iostream>

#include "tools/soundgen/OggWriter.h"
#include "tools/soundgen/Synth.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: soundgen NAME OUT.ogg\n";
        return 2;
    }
    soundgen::Sound sound;
    if (!soundgen::synthesize(argv[1], sound)) {
        std::cerr << "soundgen: no sound is called \"" << argv[1] << "\"\n";
        return 2;
    }
    std::string error = soundgen::writeOggVorbis(argv[2], sound.samples, sound.channels, soundgen::kSampleRate, 0.4f);
    if (!error.empty()) {
        std::cerr << "soundgen: " << error << "\n";
        return 1;
    }
    return 0;
}
