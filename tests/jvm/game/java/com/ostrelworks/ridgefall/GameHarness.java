package com.ostrelworks.ridgefall;

import java.util.List;

// Loads the game library as the phone does, calls its exported callbacks and checks what they did to the
// progress, then lets the game call the application layer and checks what arrived.
public final class GameHarness {
    private static int failures = 0;

    private static void expect(boolean condition, String what) {
        if (!condition) {
            System.err.println("game harness FAILED: " + what);
            ++failures;
        }
    }

    public static void main(String[] args) {
        System.load(args[0]);  // the game library: its JNI_OnLoad hands over the VM
        System.load(args[1]);  // the probe

        JNIFunctions.setLoggedIn();
        expect(GameProbe.loggedIn(), "setLoggedIn did not log in");
        JNIFunctions.setLoggedOut();
        expect(!GameProbe.loggedIn(), "setLoggedOut did not log out");
        expect(!GameProbe.syncFinished(), "sync finished before it was reported");
        JNIFunctions.setSyncFinished();
        expect(GameProbe.syncFinished(), "setSyncFinished was not kept");
        JNIFunctions.addCoins(750);
        expect(GameProbe.coins() == 750, "balance " + GameProbe.coins() + " after 750 offer coins");
        expect(GameProbe.newOfferCoins() == 750, "new offer coins " + GameProbe.newOfferCoins());
        JNIFunctions.likeRewarded();
        expect(GameProbe.likeReceived(), "the like reward was not remembered");
        expect(GameProbe.coins() == 2750, "balance " + GameProbe.coins() + " after the like reward");
        expect(GameProbe.newCoins() == 2000, "new coins " + GameProbe.newCoins());

        final String text = "Zażółć gęślą jaźń \uD83D\uDE99 0!1234";
        GameProbe.makeEveryCall();
        final List<String> expected = List.of(
            "SocialManager.nativeSaveToCloud",
            "SocialManager.nativeLogin",
            "SocialManager.nativeLogout",
            "SocialManager.nativeShare:" + text,
            "SocialManager.nativeLoginShare:" + text,
            "RidgeFall.nativeGoToTwitter",
            "RidgeFall.nativeGoToFacebook",
            "RidgeFall.nativeGoToGP",
            "GPManager.nativeShowLeaderboards",
            "GPManager.nativeSubmitScore:" + text,
            "GPManager.nativeSubmitAndShow:" + text,
            "ShopManager.nativeFreeCoins",
            "ShopManager.nativeFbCoins");
        expect(Recorder.calls.equals(expected), "calls " + Recorder.calls + " instead of " + expected);

        if (failures > 0) System.exit(1);
        System.out.println("game harness passed: " + Recorder.calls.size() + " calls, callbacks credited");
    }
}
