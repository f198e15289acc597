package com.ostrelworks.ridgefall.engine;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.KeyEvent;
import android.view.MotionEvent;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// The GL ES 2 view: its GL thread drives the engine's renderer; touches and keys go through the input
// router onto that thread. (Android only; the logic lives in EngineRenderer and InputRouter.)
public class EngineSurfaceView extends GLSurfaceView {
    private final EngineRenderer renderer;
    private final InputRouter input;
    private int[] ids = new int[10];
    private float[] xs = new float[10], ys = new float[10];

    public EngineSurfaceView(Context context, EngineRenderer engine) {
        super(context);
        renderer = engine;
        input = new InputRouter(engine.queue());
        setEGLContextClientVersion(2);
        setFocusableInTouchMode(true);
        engine.queue().setWaker(() -> queueEvent(engine::runQueued));
        setRenderer(new Renderer() {
            @Override public void onSurfaceCreated(GL10 gl, EGLConfig config) { renderer.onSurfaceCreated(); }
            @Override public void onSurfaceChanged(GL10 gl, int w, int h) { renderer.onSurfaceChanged(w, h); }
            @Override public void onDrawFrame(GL10 gl) { renderer.onDrawFrame(); }
        });
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int count = event.getPointerCount();
        if (count > ids.length) {
            ids = new int[count];
            xs = new float[count];
            ys = new float[count];
        }
        for (int i = 0; i < count; ++i) {
            ids[i] = event.getPointerId(i);
            xs[i] = event.getX(i);
            ys[i] = event.getY(i);
        }
        return input.onTouch(event.getActionMasked(), event.getActionIndex(), ids, xs, ys, count);
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (event.getRepeatCount() == 0 && input.onKeyDown(keyCode)) return true;
        return keyCode == InputRouter.KEYCODE_BACK || super.onKeyDown(keyCode, event);
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        return input.onKeyUp(keyCode) || super.onKeyUp(keyCode, event);
    }
}
