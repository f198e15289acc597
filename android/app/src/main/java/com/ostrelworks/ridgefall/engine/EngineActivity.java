package com.ostrelworks.ridgefall.engine;

import android.app.Activity;
import android.content.ComponentCallbacks2;
import android.os.Bundle;
import android.view.View;
import android.view.WindowManager;

// The activity a game derives from: a full-screen GL ES 2 view kept on, immersive, in landscape (the
// manifest fixes the orientation), the back key to the game, and the lifecycle to the view and to native
// code. (Android only; what runs when lives in Lifecycle and EngineRenderer.)
public abstract class EngineActivity extends Activity {
    static {
        System.loadLibrary("ridgefall");
    }

    private EngineSurfaceView view;
    private Lifecycle lifecycle;

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        EventQueue queue = new EventQueue();
        EngineRenderer renderer = new EngineRenderer(queue, getAssets(), null, getFilesDir().getAbsolutePath());
        lifecycle = new Lifecycle(queue);
        view = new EngineSurfaceView(this, renderer);
        setContentView(view);
        view.requestFocus();
        hideSystemBars();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        lifecycle.onResume();
        hideSystemBars();
    }

    @Override
    protected void onPause() {
        lifecycle.onPause();  // queued before the view's GL thread pauses, so it still runs
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        if (isFinishing()) lifecycle.onFinish();
        super.onDestroy();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();
    }

    @Override
    public void onLowMemory() {
        super.onLowMemory();
        lifecycle.onLowMemory();
    }

    @Override
    public void onTrimMemory(int level) {
        super.onTrimMemory(level);
        if (level >= ComponentCallbacks2.TRIM_MEMORY_RUNNING_LOW) lifecycle.onLowMemory();
    }

    // The back key is the game's (the view hands it over); the activity never finishes on it.
    @Override
    public void onBackPressed() {}

    private void hideSystemBars() {
        view.setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_FULLSCREEN
            | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
            | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
    }
}
