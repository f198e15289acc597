package com.ostrelworks.ridgefall;

// Stands in for the leaderboard service.
public final class GPManager {
    public static void nativeShowLeaderboards() { Recorder.record("GPManager.nativeShowLeaderboards"); }
    public static void nativeSubmitScore(String score) { Recorder.record("GPManager.nativeSubmitScore:" + score); }
    public static void nativeSubmitAndShow(String score) { Recorder.record("GPManager.nativeSubmitAndShow:" + score); }
}
