package com.ostrelworks.ridgefall;

// Stands in for the coin offers.
public final class ShopManager {
    public static void nativeFreeCoins() { Recorder.record("ShopManager.nativeFreeCoins"); }
    public static void nativeFbCoins() { Recorder.record("ShopManager.nativeFbCoins"); }
}
