// Helper for the kill test: writes generations of values into a key/value store as fast as it can
// until it is killed. Each generation G sets, in this order, the integers k0..k4 to G, the string "s"
// to "gen-G" and the bool "b" to G's lowest bit, then reports G (8 bytes) on the given file descriptor.
// It starts by rewriting the generation it finds in k0, which may have been cut short by the last kill.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/io/KeyValueStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s STORE_PATH REPORT_FD\n", argv[0]);
        return 2;
    }
    engine::KeyValueStore store(argv[1]);
    if (!store.isOpen()) {
        std::fprintf(stderr, "%s\n", store.openError().c_str());
        return 1;
    }
    const int reportFd = std::atoi(argv[2]);
    for (int64_t generation = store.getInt("k0", 0);; ++generation) {
        bool ok = true;
        for (int i = 0; i < 5; ++i) ok = store.setInt("k" + std::to_string(i), generation) && ok;
        ok = store.setString("s", "gen-" + std::to_string(generation)) && ok;
        ok = store.setBool("b", (generation & 1) != 0) && ok;
        if (!ok) {
            std::fprintf(stderr, "%s\n", store.lastError().c_str());
            return 1;
        }
        if (write(reportFd, &generation, sizeof generation) != static_cast<ssize_t>(sizeof generation)) return 1;
    }
}
