#pragma once
// The text format of --script: one command a line, '#' starts a comment, times in seconds of game time
// from the start, coordinates in frame pixels from the top left.
//   at T touch X Y [hold D] | at T down X Y | at T up X Y | at T back | at T background |
//   at T foreground | at T screenshot PATH | at T autopilot on|off | at T quit | at T press FRAME

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ScriptCommand {
    enum class Kind { Touch, Down, Up, Back, Background, Foreground, Screenshot, Autopilot, Quit, Press };
    Kind kind = Kind::Quit;
    double time = 0;
    float x = 0, y = 0;   // Touch, Down, Up
    double hold = 0;      // Touch: seconds between down and up (0: up on the next frame)
    std::string text;     // Screenshot: path; Press: frame name
    bool on = false;      // Autopilot
    int line = 0;         // in the script file, for messages
};

const char* scriptKindName(ScriptCommand::Kind kind);

// Commands in time order (commands of equal time keep their order in the file). On a bad line returns
// nullopt and sets error to "NAME line N: what is wrong".
std::optional<std::vector<ScriptCommand>> parseScript(std::string_view text, const std::string& name,
                                                      std::string& error);

}  // namespace host
