/*
 * Hands commands to a ScriptTarget as their time comes. advance first lifts the taps that are due
 * and then plays the timed commands, while playSummary plays the separate summary list. Both go
 * through play, which gives out touch ids and remembers which touches must still go up. A command
 * that fails comes back as an Outcome with an exit code and a message.
 */
#include "hosts/desktop/ScriptPlayer.h"

#include <algorithm>
#include <utility>

namespace host {

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands) {
    // advance stops at the first command that is not yet due, so the commands must arrive sorted
    // by time, as parseScript returns them.
    for (ScriptCommand& c : commands) (c.atSummary ? summary_ : commands_).push_back(std::move(c));
}

ScriptPlayer::Outcome ScriptPlayer::advance(double gameTime, ScriptTarget& target) {
    // Ups first: a tap released this frame must not overlap a press that follows it.
    for (auto it = releases_.begin(); it != releases_.end();) {
        if (it->time <= gameTime) {
            target.touchUp(it->touchId, it->x, it->y);
            it = releases_.erase(it);
        } else {
            ++it;
        }
    }
    while (next_ < commands_.size() && commands_[next_].time <= gameTime) {
        // next_ moves on before the command runs, so a command that fails is not played again.
        const ScriptCommand& c = commands_[next_++];
        // Passing c.time and not gameTime measures a hold from the scripted moment: a touch at 1.0
        // held for 0.5 is due up at 1.5 even if its frame came at 1.02.
        const Outcome outcome = play(c, c.time, target);
        if (!outcome.ok || c.kind == ScriptCommand::Kind::Quit) return outcome;
    }
    return {};
}

ScriptPlayer::Outcome ScriptPlayer::playSummary(double gameTime, ScriptTarget& target) {
    // The list is emptied before anything is played, so a second call finds nothing to run.
    const std::vector<ScriptCommand> due = std::exchange(summary_, {});
    for (const ScriptCommand& c : due) {
        const Outcome outcome = play(c, gameTime, target);
        if (!outcome.ok || c.kind == ScriptCommand::Kind::Quit) return outcome;
    }
    return {};
}

ScriptPlayer::Outcome ScriptPlayer::play(const ScriptCommand& c, double now, ScriptTarget& target) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Touch: {
            const int id = nextTouchId_++;
            target.touchDown(id, c.x, c.y);
            // Released on a later frame even when the hold is shorter than one, so the game sees it down.
            releases_.push_back({now + c.hold, id, c.x, c.y});
            break;
        }
        case Kind::Down: {
            const int id = nextTouchId_++;
            openDowns_.push_back(id);
            target.touchDown(id, c.x, c.y);
            break;
        }
        case Kind::Move:
            // parseScript already refuses such a script; this keeps back() off an empty list for
            // commands that were built another way.
            if (openDowns_.empty())
                return {false, 2, "script line " + std::to_string(c.line) + ": move without a down"};
            target.touchMoved(openDowns_.back(), c.x, c.y);
            break;
        case Kind::Up:
            if (openDowns_.empty()) return {false, 2, "script line " + std::to_string(c.line) + ": up without a down"};
            target.touchUp(openDowns_.back(), c.x, c.y);
            openDowns_.pop_back();
            break;
        case Kind::Back: target.backKey(); break;
        case Kind::Background: target.enterBackground(); break;
        case Kind::Foreground: target.enterForeground(); break;
        case Kind::Screenshot: target.requestScreenshot(c.text); break;
        case Kind::Autopilot: target.setAutopilot(c.on, c.untilMetres, c.driver); break;
        case Kind::Quit: target.quit(); break;
        case Kind::GlContext: {
            std::string why;
            if (!target.recreateGlContext(why))
                return {false, 1, "script line " + std::to_string(c.line) + ": glcontext: " + why};
            break;
        }
        case Kind::Press:
            if (!target.press(c.text)) {
                return {false, 3,
                        "script line " + std::to_string(c.line) + ": no visible, enabled menu item '" + c.text +
                            "' on screen"};
            }
            break;
    }
    return {};
}

}  // namespace host
