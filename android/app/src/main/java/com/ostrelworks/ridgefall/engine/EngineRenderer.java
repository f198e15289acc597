package com.ostrelworks.ridgefall.engine;

// The engine's renderer, as the GL thread drives it: surface created, surface changed, draw frame. It
// decides which native entry runs when: the asset source and the writable folder are handed over once,
// before the first nativeInit; nativeInit waits for the first size of each new surface (a phone reports
// the size only after creating the surface); every frame first runs what the UI thread queued.
//
// Plain Java on purpose: the Android adapter (GLSurfaceView.Renderer) is a few lines that call these,
// and tests on a desktop JVM drive this class exactly as a phone's GL thread would.
public final class EngineRenderer {
    private final EventQueue queue;
    private final Object assetManager;  // android.content.res.AssetManager, or null for assetPath
    private final String assetPath;
    private final String writableFolder;
    private boolean handedOver = false;
    private boolean surfacePending = false;
    private boolean started = false;
    private int width = 0;
    private int height = 0;

    // Assets from the APK's AssetManager (assetManager not null) or from the path of an APK, a zip or a
    // folder; the writable folder is Context.getFilesDir().
    public EngineRenderer(EventQueue queue, Object assetManager, String assetPath, String writableFolder) {
        this.queue = queue;
        this.assetManager = assetManager;
        this.assetPath = assetPath;
        this.writableFolder = writableFolder;
    }

    public EventQueue queue() { return queue; }
    public boolean hasStarted() { return started; }
    public int surfaceWidth() { return width; }
    public int surfaceHeight() { return height; }

    // GLSurfaceView.Renderer.onSurfaceCreated: a new GL context is current (the first, or one made again).
    public void onSurfaceCreated() {
        if (!handedOver) {
            handedOver = true;
            if (assetManager != null) nativeSetAssetManager(assetManager);
            else nativeSetAssetPath(assetPath);
            nativeSetWritableFolder(writableFolder);
        }
        surfacePending = true;
    }

    // GLSurfaceView.Renderer.onSurfaceChanged: the first call after a creation starts the game (or tells
    // it the context was made again), every call gives the size.
    public void onSurfaceChanged(int w, int h) {
        width = w;
        height = h;
        if (surfacePending) {
            surfacePending = false;
            nativeInit(w, h);
            started = true;
        }
        nativeSurfaceChanged(w, h);
    }

    // GLSurfaceView.Renderer.onDrawFrame.
    public void onDrawFrame() {
        runQueued();
        if (started && !surfacePending) nativeDrawFrame();
    }

    // What the UI thread queued; the phone's adapter also runs it from GLSurfaceView.queueEvent.
    public void runQueued() { queue.drain(this); }

    // --- the native side (libridgefall). Locations are pixels of the view, from its top-left corner.
    public native void nativeInit(int width, int height);
    public native void nativeSurfaceChanged(int width, int height);
    public native void nativeDrawFrame();
    public native void nativeTouchesBegan(int id, float x, float y);
    public native void nativeTouchesEnded(int id, float x, float y);
    public native void nativeTouchesMoved(int[] ids, float[] xs, float[] ys);
    public native void nativeTouchesCancelled(int[] ids, float[] xs, float[] ys);
    public native boolean nativeKeyDown(int keyCode);
    public native boolean nativeKeyUp(int keyCode);
    public native void nativePause();
    public native void nativeResume();
    public native boolean nativeSetAssetManager(Object assetManager);
    public native boolean nativeSetAssetPath(String path);
    public native boolean nativeSetWritableFolder(String path);
    public native void nativeLowMemory();
    public native void nativeShutDown();
}
