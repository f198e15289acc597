package com.ostrelworks.ridgefall;

// The leaderboard service, kept in the app's files folder (LocalServices).
public final class GPManager {
    public static void nativeSubmitScore(String score) { LocalServices.submit("GPManager.nativeSubmitScore", score); }
    public static void nativeSubmitAndShow(String score) {
        LocalServices.submit("GPManager.nativeSubmitAndShow", score);
        LocalServices.showLeaderboards();
    }
    public static void nativeShowLeaderboards() { LocalServices.showLeaderboards(); }

    private GPManager() {}
}
