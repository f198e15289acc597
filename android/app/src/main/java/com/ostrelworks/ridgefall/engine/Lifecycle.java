package com.ostrelworks.ridgefall.engine;

// The activity's lifecycle as native code must hear it, queued for the GL thread: onPause becomes the
// application's background and onResume its foreground, each once per change, and only for a game that
// has started (a resume before the first surface is the launch itself). Low memory and finishing are
// passed on as they come.
public final class Lifecycle {
    private final EventQueue queue;
    private boolean resumed = false;
    private boolean backgroundSent = false;

    public Lifecycle(EventQueue queue) { this.queue = queue; }

    public boolean isResumed() { return resumed; }

    // Activity.onPause, before the GL view pauses (its GL thread still runs what was queued before).
    public void onPause() {
        if (!resumed) return;
        resumed = false;
        queue.post(r -> {
            if (!r.hasStarted() || backgroundSent) return;
            backgroundSent = true;
            r.nativePause();
        });
    }

    // Activity.onResume, after the GL view resumes.
    public void onResume() {
        if (resumed) return;
        resumed = true;
        queue.post(r -> {
            if (!backgroundSent) return;
            backgroundSent = false;
            r.nativeResume();
        });
    }

    // Activity.onLowMemory, or onTrimMemory at TRIM_MEMORY_RUNNING_LOW and above.
    public void onLowMemory() {
        queue.post(r -> {
            if (r.hasStarted()) r.nativeLowMemory();
        });
    }

    // Activity.onDestroy while finishing: the game ends as at a process's exit.
    public void onFinish() {
        queue.post(r -> {
            if (r.hasStarted()) r.nativeShutDown();
        });
    }
}
