package com.ostrelworks.ridgefall.phone;

import com.ostrelworks.ridgefall.LocalServices;
import com.ostrelworks.ridgefall.engine.EngineRenderer;
import com.ostrelworks.ridgefall.engine.EventQueue;
import com.ostrelworks.ridgefall.engine.InputRouter;
import com.ostrelworks.ridgefall.engine.Lifecycle;

import java.io.IOException;
import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.TreeMap;
import java.util.concurrent.SynchronousQueue;
import java.util.function.Supplier;

// Plays the phone: the real game library and the engine's plain Java classes, driven as Android drives
// them. A GL thread owns an EGL context and calls the renderer (surface created, changed, draw frame);
// the main thread plays the UI thread, whose touches, keys and lifecycle go through the input router and
// the lifecycle onto the GL thread's queue. The journey is timed in frames of 1/60 s; the same journey
// is written out as a desktop host script (desktop.txt) so that its screenshots can be compared.
//
// Usage: PhoneHarness ASSET_SOURCE FILES_FOLDER OUT_FOLDER GAME_LIBRARY HELPER_LIBRARY
public final class PhoneHarness {
    static final int W = 480, H = 320;           // the phone's surface, and so the game's frame
    static final int WIDE_W = 600;               // the surface after the resize: 60 px bars either side
    static final float RIGHT_X = 400, LEFT_X = 80, PEDAL_Y = 200;

    private static int failures = 0;

    static void expect(boolean condition, String what) {
        if (!condition) {
            System.err.println("phone harness FAILED: " + what);
            ++failures;
        }
    }

    static int frameAt(double seconds) { return (int) Math.round(seconds * 60); }

    // --- the journey: per frame, what the UI thread does before it and what the GL thread does.
    interface UiStep { void run(); }
    interface GlStep { void run(); }

    final TreeMap<Integer, List<UiStep>> ui = new TreeMap<>();
    final TreeMap<Integer, List<GlStep>> glBefore = new TreeMap<>();
    final TreeMap<Integer, List<GlStep>> glAfter = new TreeMap<>();
    // The desktop script, line by line: its frame and its text (known once the phone has played it).
    static final class Line {
        final int frame;
        final Supplier<String> text;
        Line(int frame, Supplier<String> text) { this.frame = frame; this.text = text; }
    }
    final List<Line> desktop = new ArrayList<>();

    final EventQueue queue = new EventQueue();
    final EngineRenderer renderer;
    final InputRouter input = new InputRouter(queue);
    final Lifecycle lifecycle = new Lifecycle(queue);
    final Path out;
    int surfaceWidth = W;

    PhoneHarness(String assets, String files, Path out) {
        this.renderer = new EngineRenderer(queue, null, assets, files);
        this.out = out;
    }

    void onUi(double t, UiStep step) { ui.computeIfAbsent(frameAt(t), k -> new ArrayList<>()).add(step); }
    void onGl(double t, GlStep step) { glBefore.computeIfAbsent(frameAt(t), k -> new ArrayList<>()).add(step); }
    void afterFrame(double t, GlStep step) { glAfter.computeIfAbsent(frameAt(t), k -> new ArrayList<>()).add(step); }
    void desktopAt(double t, String command) { desktopAt(t, () -> command); }
    void desktopAt(double t, Supplier<String> command) { desktop.add(new Line(frameAt(t), command)); }

    // Surface pixels of a frame point: the frame is letterboxed into a wider surface.
    float surfaceX(float frameX) { return frameX + (surfaceWidth - W) / 2f; }

    void touch(int action, int index, int[] ids, float[] xs, float[] ys) {
        final float[] sx = new float[xs.length];
        for (int i = 0; i < xs.length; ++i) sx[i] = surfaceX(xs[i]);
        input.onTouch(action, index, ids, sx, ys, ids.length);
    }

    // A one-finger tap: down before frame t, up before the next, as the desktop's "touch X Y" does.
    void tap(double t, float x, float y) {
        onUi(t, () -> touch(InputRouter.ACTION_DOWN, 0, new int[] {0}, new float[] {x}, new float[] {y}));
        onUi(t + 1 / 60.0, () -> touch(InputRouter.ACTION_UP, 0, new int[] {0}, new float[] {x}, new float[] {y}));
        desktopAt(t, "touch " + (int) x + " " + (int) y);
    }

    // A tap on the menu item showing that frame, looked up on the GL thread just before.
    void press(double t, String frame) {
        final float[][] where = new float[1][];
        onGl(t - 1 / 60.0, () -> {
            where[0] = Phone.findItem(frame);
            expect(where[0] != null, "no menu item shows " + frame + " at " + t + " s");
        });
        onUi(t, () -> {
            if (where[0] == null) return;
            touch(InputRouter.ACTION_DOWN, 0, new int[] {0}, new float[] {where[0][0]}, new float[] {where[0][1]});
        });
        onUi(t + 1 / 60.0, () -> {
            if (where[0] == null) return;
            touch(InputRouter.ACTION_UP, 0, new int[] {0}, new float[] {where[0][0]}, new float[] {where[0][1]});
        });
        // The desktop taps the same pixels over the same two frames.
        desktopAt(t, () -> where[0] == null ? "press " + frame  // not on the phone: let the desktop say
                                            : "touch " + where[0][0] + " " + where[0][1]);
    }

    void back(double t) {
        onUi(t, () -> {
            input.onKeyDown(InputRouter.KEYCODE_BACK);
            input.onKeyUp(InputRouter.KEYCODE_BACK);
        });
        desktopAt(t, "back");
    }

    void screenshot(double t, String name) {
        final String path = out.resolve(name + "-phone.png").toString();
        afterFrame(t, () -> expect(Phone.screenshot(path), "screenshot " + name));
        desktopAt(t, "screenshot " + out.resolve(name + "-desktop.png"));
    }

    void build() {
        onUi(0, lifecycle::onResume);  // the activity's launch
        screenshot(9.45, "1-menu");
        press(9.5, "menu_play_big_up.png");
        tap(11.5, 240, 200);  // the jeep
        tap(13.5, 240, 200);  // the forest
        screenshot(15.4, "2-upgrades");
        press(15.5, "menu_play_big_up.png");

        // The right pedal held by pointer 0 while pointer 1 taps the left one three times.
        onUi(19.0, () -> touch(InputRouter.ACTION_DOWN, 0, new int[] {0}, new float[] {RIGHT_X}, new float[] {PEDAL_Y}));
        desktopAt(19.0, "down " + (int) RIGHT_X + " " + (int) PEDAL_Y);
        for (double t : new double[] {20.0, 20.5, 21.0}) {
            final int[] both = {0, 1};
            final float[] xs = {RIGHT_X, LEFT_X}, ys = {PEDAL_Y, PEDAL_Y};
            onUi(t, () -> touch(InputRouter.ACTION_POINTER_DOWN, 1, both, xs, ys));
            onUi(t + 0.1, () -> touch(InputRouter.ACTION_MOVE, 0, both, xs, ys));
            onUi(t + 0.2, () -> touch(InputRouter.ACTION_POINTER_UP, 1, both, xs, ys));
            desktopAt(t, "touch " + (int) LEFT_X + " " + (int) PEDAL_Y + " hold 0.2");
        }
        // The system takes the held touch (a gesture from the edge): cancelled, which lets go of the pedal.
        onUi(22.0, () -> touch(InputRouter.ACTION_CANCEL, 0, new int[] {0}, new float[] {RIGHT_X}, new float[] {PEDAL_Y}));
        desktopAt(22.0, "up " + (int) RIGHT_X + " " + (int) PEDAL_Y);

        back(22.5);  // the pause overlay
        screenshot(23.0, "3-pause");
        press(23.5, "play_btn.png");  // continue

        // To the background and back: no frames meanwhile, as on a phone; the run comes back paused.
        onGl(24.4, () -> expect(Phone.findItem("play_btn.png") == null, "the run did not continue"));
        onUi(24.5, () -> {
            lifecycle.onPause();
            lifecycle.onPause();  // each change reaches native code once
            sleep(150);
            lifecycle.onResume();
            lifecycle.onResume();
        });
        desktopAt(24.5, "background");
        desktopAt(24.5, "foreground");
        press(25.5, "play_btn.png");

        // The surface and its GL context lost and made again, then a wider surface.
        onGl(26.5, () -> {
            Phone.destroyContext();
            expect(Phone.makeContext(W, H), "a second GL context");
            renderer.onSurfaceCreated();
            renderer.onSurfaceChanged(W, H);
        });
        desktopAt(26.5, "glcontext");
        onGl(27.0, () -> {
            expect(Phone.resizeSurface(WIDE_W, H), "the wider surface");
            surfaceWidth = WIDE_W;
            renderer.onSurfaceChanged(WIDE_W, H);
        });
        screenshot(28.0, "4-new-context-wide");

        // The run ends from the pause overlay, touched through the letterbox.
        back(28.5);
        press(29.5, "exit_btn.png");
        desktopAt(32.0, "quit");
    }

    static void sleep(long ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    // Calls a phone's Java side could get wrong, each made once: every one must be refused with one line
    // in the log and no harm.
    void badCalls() {
        renderer.nativeDrawFrame();                      // a frame before nativeInit
        renderer.nativeTouchesBegan(5, 1, 1);            // a touch before nativeInit
        renderer.nativePause();                          // a pause before nativeInit
        expect(!renderer.nativeSetAssetPath(null), "a null asset path was taken");
        expect(!renderer.nativeSetAssetPath(""), "an empty asset path was taken");
        expect(!renderer.nativeSetAssetPath(out.resolve("no-such.zip").toString()), "a missing zip was taken");
        expect(!renderer.nativeSetWritableFolder(null), "a null writable folder was taken");
        expect(!renderer.nativeSetAssetManager(new Object()), "a desktop build took an AssetManager");
    }

    void badCallsOnceStarted() {
        renderer.nativeTouchesEnded(77, 1, 1);           // a pointer that never went down
        renderer.nativeTouchesMoved(new int[] {78}, new float[] {1}, new float[] {1});
        renderer.nativeTouchesMoved(new int[] {1, 2}, new float[] {1}, new float[] {1, 2});  // lengths differ
        renderer.nativeTouchesCancelled(null, null, null);
        renderer.nativeSurfaceChanged(0, 0);
        renderer.nativeSurfaceChanged(-1, 320);
        renderer.nativeKeyUp(InputRouter.KEYCODE_BACK);  // let go without a press
        expect(!renderer.nativeKeyDown(24), "the volume key was taken");
    }

    // The GL thread: what a phone's GLSurfaceView thread does, frame after frame.
    void runGl(SynchronousQueue<Integer> toUi, SynchronousQueue<Integer> fromUi) throws InterruptedException {
        badCalls();
        expect(Phone.makeContext(W, H), "an EGL pbuffer context");
        Phone.fixedFrameTime(1 / 60.0);
        renderer.onSurfaceCreated();
        renderer.onSurfaceChanged(W, H);
        badCallsOnceStarted();
        final int last = frameAt(32.0);
        for (int frame = 0; frame < last; ++frame) {
            for (GlStep s : glBefore.getOrDefault(frame, List.of())) s.run();
            if (ui.containsKey(frame)) {
                toUi.put(frame);
                fromUi.take();  // the UI thread has posted its events
            }
            renderer.onDrawFrame();
            for (GlStep s : glAfter.getOrDefault(frame, List.of())) s.run();
        }
        toUi.put(-1);
        // The process exits: the game ends as at exit, while its context still exists.
        lifecycle.onFinish();
        renderer.runQueued();
        Phone.destroyContext();
    }

    public static void main(String[] args) throws Exception {
        System.load(args[3]);  // the game: JNI_OnLoad hands over the VM
        System.load(args[4]);
        final Path out = Paths.get(args[2]);
        Files.createDirectories(out);
        LocalServices.configure(args[1]);
        Phone.openEventLog(out.resolve("events.jsonl").toString());
        final PhoneHarness phone = new PhoneHarness(args[0], args[1], out);
        phone.build();

        final SynchronousQueue<Integer> toUi = new SynchronousQueue<>(), fromUi = new SynchronousQueue<>();
        final Throwable[] glFailure = new Throwable[1];
        final Thread gl = new Thread(() -> {
            try {
                phone.runGl(toUi, fromUi);
            } catch (Throwable t) {
                glFailure[0] = t;
                toUi.offer(-1);
            }
        }, "GLThread");
        gl.start();
        // The UI thread: when the GL thread reaches a frame with something due, post it and let it go on.
        for (int frame; (frame = toUi.take()) >= 0;) {
            for (UiStep s : phone.ui.get(frame)) s.run();
            fromUi.put(frame);
        }
        gl.join();
        Phone.closeEventLog();
        if (glFailure[0] != null) {
            glFailure[0].printStackTrace();
            ++failures;
        }
        try (PrintWriter script = new PrintWriter(Files.newBufferedWriter(out.resolve("desktop.txt"), StandardCharsets.UTF_8))) {
            phone.desktop.sort((a, b) -> Integer.compare(a.frame, b.frame));
            for (Line line : phone.desktop) script.println("at " + (line.frame / 60.0) + " " + line.text.get());
        }
        if (failures > 0) System.exit(1);
        System.out.println("phone harness: journey played, " + frameAt(32.0) + " frames");
    }
}
