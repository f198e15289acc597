package com.ostrelworks.ridgefall.phone;

import com.ostrelworks.ridgefall.LocalServices;
import com.ostrelworks.ridgefall.engine.EngineRenderer;
import com.ostrelworks.ridgefall.engine.EventQueue;

import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;

// Prints figures of the phone's native side as a JVM calls it, on an EGL pbuffer (Mesa llvmpipe):
//  1. start-up: from the first nativeInit to the first frame that shows the menu, with frames of 1/60 s
//     drawn as fast as they go (the splash's loading included), for the asset source given;
//  2. the JNI cost: the transition into an entry that does nothing (a key the game does not take) and a
//     moved call with no pointers, per call; and the CPU of a drawn menu frame, for the JNI's share.
//
// Usage: PhoneBench LABEL ASSET_SOURCE FILES_FOLDER GAME_LIBRARY HELPER_LIBRARY
public final class PhoneBench {
    public static void main(String[] args) {
        final String label = args[0];
        System.load(args[3]);
        System.load(args[4]);
        LocalServices.configure(args[2]);
        final EngineRenderer renderer = new EngineRenderer(new EventQueue(), null, args[1], args[2]);
        if (!Phone.makeContext(480, 320)) System.exit(1);
        Phone.fixedFrameTime(1 / 60.0);

        final long t0 = System.nanoTime();
        renderer.onSurfaceCreated();
        renderer.onSurfaceChanged(480, 320);  // nativeInit: the game starts
        final long init = System.nanoTime() - t0;
        int frames = 0;
        while (!"MenuScene".equals(Phone.runningLayer())) {
            renderer.onDrawFrame();
            if (++frames > 3000) {
                System.out.println(label + ": the menu never came");
                System.exit(1);
            }
        }
        final double startMs = (System.nanoTime() - t0) / 1e6;
        System.out.printf("%s: start-up, first nativeInit to the first menu frame: %.0f ms (nativeInit %.1f ms, then %d "
                          + "frames of 1/60 s as fast as they go)%n", label, startMs, init / 1e6, frames);

        final ThreadMXBean threads = ManagementFactory.getThreadMXBean();
        for (int i = 0; i < 120; ++i) renderer.onDrawFrame();
        final int drawn = 300;
        final long cpu0 = threads.getCurrentThreadCpuTime();
        for (int i = 0; i < drawn; ++i) renderer.onDrawFrame();
        final double frameUs = (threads.getCurrentThreadCpuTime() - cpu0) / 1e3 / drawn;

        final int calls = 2_000_000;
        final int[] none = new int[0];
        final float[] nothing = new float[0];
        for (int i = 0; i < calls / 10; ++i) renderer.nativeKeyDown(24);
        long c = threads.getCurrentThreadCpuTime();
        for (int i = 0; i < calls; ++i) renderer.nativeKeyDown(24);
        final double transitionNs = (threads.getCurrentThreadCpuTime() - c) / (double) calls;
        c = threads.getCurrentThreadCpuTime();
        for (int i = 0; i < calls; ++i) renderer.nativeTouchesMoved(none, nothing, nothing);
        final double arraysNs = (threads.getCurrentThreadCpuTime() - c) / (double) calls;
        // A frame of play crosses twice: the draw, and one batch of moved pointers.
        final double perFrameNs = transitionNs + arraysNs;
        System.out.printf("%s: JNI per call: %.1f ns into an entry that does nothing, %.1f ns for a moved call "
                          + "(three arrays, no pointers)%n", label, transitionNs, arraysNs);
        System.out.printf("%s: JNI per frame of play (draw + one moved batch): %.1f ns = %.4f%% of a drawn menu "
                          + "frame's CPU on this thread (%.0f us with llvmpipe)%n",
                          label, perFrameNs, 100 * perFrameNs / (frameUs * 1e3), frameUs);
        renderer.nativeShutDown();
        Phone.destroyContext();
    }
}
