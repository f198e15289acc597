#pragma once
// The text format of --script: one command a line, '#' starts a comment, times in seconds of game time
// from the start, coordinates in frame pixels from the top left.
//   at T touch X Y [hold D] | at T down X Y | at T up X Y | at T back | at T background |
//   at T foreground | at T screenshot PATH | at T autopilot on [plain|human [SEED]] [until METRES] |
//   at T autopilot off |
//   at T quit | at T press FRAME |
//   at T glcontext (the GL context is destroyed and made again, as when a phone rebuilds its surface)
// In place of a time, "summary" runs the command when the autopilot's run shows its end-of-run summary:
//   at summary screenshot PATH

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/desktop/BotDriver.h"

namespace host {

struct ScriptCommand {
    enum class Kind {
        Touch,
        Down,
        Move,
        Up,
        Back,
        Background,
        Foreground,
        Screenshot,
        Autopilot,
        Quit,
        Press,
        GlContext
    };
    Kind kind = Kind::Quit;
    double time = 0;
    float x = 0, y = 0;      // Touch, Down, Move, Up
    double hold = 0;         // Touch: seconds between down and up (0: up on the next frame)
    std::string text;        // Screenshot: path; Press: frame name
    bool on = false;         // Autopilot
    int untilMetres = 0;     // Autopilot on: let go from this distance (0: drive to the end)
    BotChoice driver;        // Autopilot on: who drives (the perfect autopilot unless named)
    int line = 0;            // in the script file, for messages
    bool atSummary = false;  // "at summary": when the autopilot's run shows its summary, not at a time
};

const char* scriptKindName(ScriptCommand::Kind kind);

// Commands in time order (commands of equal time keep their order in the file). On a bad line returns
// nullopt and sets error to "NAME line N: what is wrong".
std::optional<std::vector<ScriptCommand>> parseScript(std::string_view text, const std::string& name,
                                                      std::string& error);

}  // namespace host
