package com.ostrelworks.ridgefall;

// The game library's callbacks, as the application layer declares them.
public final class JNIFunctions {
    public static native void setLoggedIn();
    public static native void setLoggedOut();
    public static native void setSyncFinished();
    public static native void addCoins(int coins);
    public static native void likeRewarded();
}
