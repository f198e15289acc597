package com.ostrelworks.ridgefall.phone;

// The test helper's natives (PhoneHelper.cpp): what a phone's GLSurfaceView and a test's eyes provide.
public final class Phone {
    public static native boolean makeContext(int width, int height);
    public static native boolean resizeSurface(int width, int height);
    public static native void destroyContext();
    public static native boolean screenshot(String path);
    // Frame pixels {x, y} of the visible, enabled menu item showing that frame, or null.
    public static native float[] findItem(String frame);
    // The running scene as the event log names it ("MenuScene"); empty during a transition.
    public static native String runningLayer();
    public static native void openEventLog(String path);
    public static native void closeEventLog();
    public static native void fixedFrameTime(double seconds);

    private Phone() {}
}
