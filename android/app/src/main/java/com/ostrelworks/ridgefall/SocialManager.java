package com.ostrelworks.ridgefall;

// Sharing, login and cloud saves, answered locally (LocalServices).
public final class SocialManager {
    public static void nativeSaveToCloud() { LocalServices.note("SocialManager.nativeSaveToCloud", "kept on the phone"); }
    public static void nativeLogin() { LocalServices.login(); }
    public static void nativeLogout() { LocalServices.logout(); }
    public static void nativeShare(String text) { LocalServices.note("SocialManager.nativeShare", "not sent: " + text); }
    public static void nativeLoginShare(String text) {
        LocalServices.login();
        nativeShare(text);
    }

    private SocialManager() {}
}
