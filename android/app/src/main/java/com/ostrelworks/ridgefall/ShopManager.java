package com.ostrelworks.ridgefall;

// The coin offers: with no offer wall on the phone they pay nothing (the game keeps its shop open).
public final class ShopManager {
    public static void nativeFreeCoins() { LocalServices.note("ShopManager.nativeFreeCoins", "no offer wall: no coins"); }
    public static void nativeFbCoins() { LocalServices.note("ShopManager.nativeFbCoins", "no like offer: no coins"); }

    private ShopManager() {}
}
