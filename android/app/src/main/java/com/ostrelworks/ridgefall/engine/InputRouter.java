package com.ostrelworks.ridgefall.engine;

// Turns what the view hears on the UI thread (a MotionEvent's action and pointers, key presses) into
// native touch and key calls queued for the GL thread. The pointer arrays are copied: the view reuses
// its own.
public final class InputRouter {
    // MotionEvent's masked actions and KeyEvent's back key, as Android numbers them.
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;
    public static final int KEYCODE_BACK = 4;

    private final EventQueue queue;

    public InputRouter(EventQueue queue) { this.queue = queue; }

    // count pointers in ids/xs/ys; index is the pointer the action is about (down and up).
    // True when the action is one the game takes.
    public boolean onTouch(int action, int index, int[] ids, float[] xs, float[] ys, int count) {
        switch (action) {
            case ACTION_DOWN:
            case ACTION_POINTER_DOWN: {
                if (index < 0 || index >= count) return false;
                final int id = ids[index];
                final float x = xs[index], y = ys[index];
                queue.post(r -> r.nativeTouchesBegan(id, x, y));
                return true;
            }
            case ACTION_UP:
            case ACTION_POINTER_UP: {
                if (index < 0 || index >= count) return false;
                final int id = ids[index];
                final float x = xs[index], y = ys[index];
                queue.post(r -> r.nativeTouchesEnded(id, x, y));
                return true;
            }
            case ACTION_MOVE: {
                final int[] i = java.util.Arrays.copyOf(ids, count);
                final float[] x = java.util.Arrays.copyOf(xs, count), y = java.util.Arrays.copyOf(ys, count);
                queue.post(r -> r.nativeTouchesMoved(i, x, y));
                return true;
            }
            case ACTION_CANCEL: {
                final int[] i = java.util.Arrays.copyOf(ids, count);
                final float[] x = java.util.Arrays.copyOf(xs, count), y = java.util.Arrays.copyOf(ys, count);
                queue.post(r -> r.nativeTouchesCancelled(i, x, y));
                return true;
            }
            default:
                return false;
        }
    }

    // Only the back key is the game's; every other key (volume, ...) stays the system's.
    public boolean onKeyDown(int keyCode) {
        if (keyCode != KEYCODE_BACK) return false;
        queue.post(r -> r.nativeKeyDown(keyCode));
        return true;
    }

    public boolean onKeyUp(int keyCode) {
        if (keyCode != KEYCODE_BACK) return false;
        queue.post(r -> r.nativeKeyUp(keyCode));
        return true;
    }
}
