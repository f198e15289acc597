#include "hosts/desktop/Autopilot.h"

#include <json/value.h>

#include "engine/core/EventLog.h"
#include "hosts/desktop/PedalTouches.h"
#include "hosts/desktop/RunningLevelView.h"
#include "hosts/desktop/ScriptPlayer.h"

namespace host {

void Autopilot::pedalTouch(ScriptTarget& hands, int id, bool down) {
    float x = 0, y = 0;
    PedalTouches::position(id == kRightTouchId ? Pedal::Right : Pedal::Left, frameWidth_, frameHeight_, x, y);
    if (down) hands.touchDown(id, x, y);
    else hands.touchUp(id, x, y);
}

// One finger at a time, as the level reads one pedal per touch: the old one lifts before the new one lands.
void Autopilot::hold(ScriptTarget& hands, AutopilotPedal pedal) {
    if (pedal == held_) return;
    auto finger = [](AutopilotPedal p) { return p == AutopilotPedal::Accelerate ? kRightTouchId : kLeftTouchId; };
    if (held_ != AutopilotPedal::None) pedalTouch(hands, finger(held_), false);
    if (pedal != AutopilotPedal::None) pedalTouch(hands, finger(pedal), true);
    held_ = pedal;
}

void Autopilot::beforeFrame(ScriptTarget& hands) {
    // The tap on the summary lasts one frame.
    const float tapX = float(frameWidth_) * 0.5f, tapY = float(frameHeight_) * 0.12f;
    if (summaryTapDown_) {
        hands.touchUp(kSummaryTouchId, tapX, tapY);
        summaryTapDown_ = false;
        summaryTapped_ = true;
    }
    if (!on_) {
        hold(hands, AutopilotPedal::None);
        return;
    }
    const auto level = readRunningLevel();
    if (!level) {
        hold(hands, AutopilotPedal::None);
        if (seenRun_ && !runDone_) {
            runDone_ = true;
            Json::Value fields(Json::objectValue);
            fields["distance"] = distance_;
            fields["from_summary"] = summaryTapped_;
            engine::EventLog::emit("autopilot_run_done", fields);
        }
        if (!seenRun_) ++framesWaiting_;
        return;
    }
    if (runDone_ || !seenRun_) {
        // A (new) run on screen: drive it from the start.
        seenRun_ = true;
        runDone_ = summaryAnnounced_ = summaryTapped_ = false;
        driver_.reset();
        framesOnSummary_ = 0;
    }
    distance_ = level->distance;
    // A paused run waits for the player: no finger may land on the overlay's buttons, and the back key
    // resumes it, as it does for a player.
    if (level->paused) {
        hold(hands, AutopilotPedal::None);
        if (++framesPaused_ >= kPausedFramesBeforeResuming) {
            framesPaused_ = 0;
            hands.backKey();
        }
        return;
    }
    framesPaused_ = 0;
    if (!level->over) {
        // A player who has reached the end of the map (or the distance asked for) is done.
        const int goal = untilMetres_ > 0 ? untilMetres_ : level->mapLength;
        const bool farEnough = goal > 0 && level->distance >= goal;
        hold(hands, farEnough ? AutopilotPedal::None : driver_.drive(level->vehicle));
        return;
    }
    hold(hands, AutopilotPedal::None);
    if (!level->summaryWaitsForTap || summaryTapped_) return;
    if (framesOnSummary_++ < kSummaryReadingFrames) return;
    if (!summaryAnnounced_) {
        summaryAnnounced_ = true;
        Json::Value fields(Json::objectValue);
        fields["distance"] = distance_;
        engine::EventLog::emit("autopilot_summary", fields);
        if (summaryCallback_) summaryCallback_();
        return;  // the frame shows the summary before the tap
    }
    hands.touchDown(kSummaryTouchId, tapX, tapY);
    summaryTapDown_ = true;
}

}  // namespace host
