package com.ostrelworks.ridgefall.phone;

// The test helper's natives (PhoneHelper.cpp): what a phone's GLSurfaceView and a test's eyes provide.
final class Phone {
    static native boolean makeContext(int width, int height);
    static native boolean resizeSurface(int width, int height);
    static native void destroyContext();
    static native boolean screenshot(String path);
    // Frame pixels {x, y} of the visible, enabled menu item showing that frame, or null.
    static native float[] findItem(String frame);
    static native void openEventLog(String path);
    static native void closeEventLog();
    static native void fixedFrameTime(double seconds);

    private Phone() {}
}
