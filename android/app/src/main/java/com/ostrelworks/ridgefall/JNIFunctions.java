package com.ostrelworks.ridgefall;

// The game's callbacks for the application layer (libridgefall), called on the GL thread.
public final class JNIFunctions {
    public static native void setLoggedIn();
    public static native void setLoggedOut();
    public static native void setSyncFinished();
    public static native void addCoins(int coins);
    public static native void likeRewarded();

    private JNIFunctions() {}
}
