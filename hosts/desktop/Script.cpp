/*
 * Turns script text into a checked command list in time order. parseScript cuts the text into
 * lines, strips comments, splits the words and fills one ScriptCommand per remaining line; kKinds
 * maps words to kinds, and scriptKindName reads the same table the other way. After sorting, a
 * second pass checks that down, move and up fit together, which depends on time order and not on
 * the order in the file. The first error found ends the parse with a message and no commands.
 */
#include "hosts/desktop/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace host {

namespace {

using Kind = ScriptCommand::Kind;

struct KindName {
    Kind kind;
    const char* name;
};
// Both the parser and scriptKindName search this table, so a new Kind needs an entry here as well
// as a case in the switch. Without one its word is refused as unknown and its name comes out as
// "?".
constexpr KindName kKinds[] = {
    {Kind::Touch, "touch"},
    {Kind::Down, "down"},
    {Kind::Move, "move"},
    {Kind::Up, "up"},
    {Kind::Back, "back"},
    {Kind::Background, "background"},
    {Kind::Foreground, "foreground"},
    {Kind::Screenshot, "screenshot"},
    {Kind::Autopilot, "autopilot"},
    {Kind::Quit, "quit"},
    {Kind::Press, "press"},
    {Kind::GlContext, "glcontext"},
};

// strtod stops at the first character it cannot use, so comparing end with the end of the word
// refuses trailing text: "2.5" gives 2.5, "2.5s" fails. isfinite turns away "inf" and "nan". out
// may be changed even when the result is false.
bool number(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(out);
}

// A '#' at the start of the line or after blank space starts a comment; inside a word it is text.
std::string_view stripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    }
    return line;
}

// The carriage return is in the set so that files with CRLF line ends parse like the others.
std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

const char* scriptKindName(Kind kind) {
    for (const auto& k : kKinds) {
        if (k.kind == kind) return k.name;
    }
    return "?";
}

std::optional<std::vector<ScriptCommand>> parseScript(std::string_view text, const std::string& name,
                                                      std::string& error) {
    std::vector<ScriptCommand> commands;
    int lineNo = 0;
    size_t start = 0;
    // With <=, an empty text still counts as one blank line. The last piece sets start to size +
    // 1, which ends the loop.
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        const std::string_view raw = text.substr(start,
                                                 nl == std::string_view::npos ? text.size() - start : nl - start);
        start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        const std::string line = trim(stripComment(raw));
        if (line.empty()) continue;

        auto fail = [&](const std::string& why) -> std::optional<std::vector<ScriptCommand>> {
            error = name + " line " + std::to_string(lineNo) + ": " + why + " in '" + line + "'";
            return std::nullopt;
        };
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);

        ScriptCommand c;
        c.line = lineNo;
        if (words[0] != "at") return fail("a command starts with 'at TIME'");
        // Past this check words[2] exists, and argc = words.size() - 3 cannot wrap below zero.
        if (words.size() < 3) return fail("missing command after the time");
        if (words[1] == "summary") c.atSummary = true;
        else if (!number(words[1], c.time) || c.time < 0)
            return fail("'" + words[1] + "' is neither a time in seconds nor 'summary'");
        const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                       [&](const KindName& k) { return words[2] == k.name; });
        if (kind == std::end(kKinds)) return fail("unknown command '" + words[2] + "'");
        c.kind = kind->kind;
        const size_t argc = words.size() - 3;
        // Reads words[3] and words[4] without looking at the count, so argc has to be tested
        // before the call.
        auto coords = [&]() {
            double x = 0, y = 0;
            if (!number(words[3], x) || !number(words[4], y) || x < 0 || y < 0) return false;
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
            return true;
        };

        switch (c.kind) {
            case Kind::Touch:
                if (argc != 2 && argc != 4) return fail("touch takes X Y [hold D]");
                if (!coords()) return fail("touch needs pixel coordinates X Y");
                // In "at 1 touch 200 300 hold 0.5" argc is 4, words[5] is "hold" and words[6] is
                // the 0.5.
                if (argc == 4 && (words[5] != "hold" || !number(words[6], c.hold) || c.hold < 0))
                    return fail("touch takes 'hold D' with D seconds");
                break;
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
                if (argc != 2 || !coords()) return fail(std::string(kind->name) + " takes pixel coordinates X Y");
                break;
            case Kind::Screenshot: {
                // The path is the rest of the line, so it may hold spaces.
                const auto pos = line.find("screenshot") + std::string_view("screenshot").size();
                c.text = trim(std::string_view(line).substr(pos));
                if (c.text.empty()) return fail("screenshot needs a PATH");
                break;
            }
            case Kind::Autopilot: {
                const char* usage = "autopilot takes on [plain|human [SEED]] [until METRES] or off";
                if (argc < 1 || (words[3] != "on" && words[3] != "off")) return fail(usage);
                c.on = words[3] == "on";
                // next steps over the optional words. "at 2 autopilot on human 7 until 300" has
                // eight: next goes from 4 to 5 past "human" and to 6 past the seed, which leaves
                // exactly the two words of "until 300".
                size_t next = 4;
                if (c.on && next < words.size()) {
                    if (const auto bot = BotDriver::kindNamed(words[next])) {
                        c.driver.kind = *bot;
                        ++next;
                        double seed = 0;
                        // The seed is taken only if the word is a number, so in "human until 300"
                        // the word "until" is left for the check below.
                        if (*bot == BotKind::HumanLike && next < words.size() && number(words[next], seed)) {
                            // Checked before the cast, because converting a double that does not
                            // fit uint32_t is undefined.
                            if (seed < 0 || seed > 4294967295.0 || seed != std::floor(seed))
                                return fail("the human driver's SEED is a whole number from 0");
                            c.driver.seed = static_cast<uint32_t>(seed);
                            ++next;
                        }
                    }
                }
                if (next == words.size()) break;
                if (next + 2 != words.size() || words[next] != "until") return fail(usage);
                double metres = 0;
                // Refuses "off until 300" as well. The lower bound of 1 keeps untilMetres from
                // becoming 0, which means driving to the end. Fractions are cut off: 250.7 becomes
                // 250.
                if (!c.on || !number(words[next + 1], metres) || metres < 1 || metres > 1e7)
                    return fail("autopilot on takes 'until METRES' with a positive distance");
                c.untilMetres = static_cast<int>(metres);
                break;
            }
            case Kind::Press:
                if (argc != 1) return fail("press takes one frame name");
                c.text = words[3];
                break;
            case Kind::Back:
            case Kind::Background:
            case Kind::Foreground:
            case Kind::Quit:
            case Kind::GlContext:
                if (argc != 0) return fail(std::string(kind->name) + " takes no arguments");
                break;
        }
        commands.push_back(std::move(c));
    }
    // Stable, so that a down and an up of equal time stay in file order. Summary commands still
    // have time 0 and land at the front; ScriptPlayer later moves them to a list of their own.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    // Counts the downs still open at each point in time order, so "at 2 up" written above "at 1
    // down" is accepted. A touch brings its own release and is not counted, and a down still open
    // at the end is no error.
    int open = 0;
    for (const ScriptCommand& c : commands) {
        if (c.atSummary && (c.kind == Kind::Down || c.kind == Kind::Move || c.kind == Kind::Up)) {
            error = name + " line " + std::to_string(c.line) + ": down, move and up need times, not 'summary'";
            return std::nullopt;
        }
        if (c.kind == Kind::Down) ++open;
        if (c.kind == Kind::Move && open == 0) {
            error = name + " line " + std::to_string(c.line) + ": move without an earlier down";
            return std::nullopt;
        }
        // Compares the count from before the decrement: with one down open it passes and leaves 0,
        // with none it fails.
        if (c.kind == Kind::Up && open-- == 0) {
            error = name + " line " + std::to_string(c.line) + ": up without an earlier down";
            return std::nullopt;
        }
    }
    return commands;
}

}  // namespace host
