package com.ostrelworks.ridgefall;

// Stands in for the activity's links. (AppRater is left out on purpose: the game must skip it quietly.)
public final class RidgeFall {
    public static void nativeGoToTwitter() { Recorder.record("RidgeFall.nativeGoToTwitter"); }
    public static void nativeGoToFacebook() { Recorder.record("RidgeFall.nativeGoToFacebook"); }
    public static void nativeGoToGP() { Recorder.record("RidgeFall.nativeGoToGP"); }
}
