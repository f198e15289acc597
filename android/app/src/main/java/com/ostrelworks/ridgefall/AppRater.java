package com.ostrelworks.ridgefall;

// The rating prompt's counter: counted locally, never shown.
public final class AppRater {
    private static int count = 0;

    public static synchronized void nativeCount() {
        ++count;
        LocalServices.note("AppRater.nativeCount", "count " + count);
    }

    private AppRater() {}
}
