package com.ostrelworks.ridgefall;

// Stands in for the social service: records every call the game makes.
public final class SocialManager {
    public static void nativeSaveToCloud() { Recorder.record("SocialManager.nativeSaveToCloud"); }
    public static void nativeLogin() { Recorder.record("SocialManager.nativeLogin"); }
    public static void nativeLogout() { Recorder.record("SocialManager.nativeLogout"); }
    public static void nativeShare(String text) { Recorder.record("SocialManager.nativeShare:" + text); }
    public static void nativeLoginShare(String text) { Recorder.record("SocialManager.nativeLoginShare:" + text); }
}
