package com.ostrelworks.ridgefall;

// Test-only natives (from the probe library) that read the game's progress and make its outgoing calls.
final class GameProbe {
    static native long coins();
    static native long newCoins();
    static native long newOfferCoins();
    static native boolean loggedIn();
    static native boolean syncFinished();
    static native boolean likeReceived();
    // Every request of the game to the application layer; the texts are "Zażółć gęślą jaźń 🚙 0!1234".
    static native void makeEveryCall();
}
