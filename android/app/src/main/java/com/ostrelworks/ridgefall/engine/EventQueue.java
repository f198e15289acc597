package com.ostrelworks.ridgefall.engine;

import java.util.ArrayList;

// What the UI thread hands to the GL thread: events are posted from any thread and run, in the order
// posted, on the GL thread when it drains the queue (before each frame, and whenever the waker asks it
// to, so that a pause still reaches native code once frames have stopped).
public final class EventQueue {
    public interface Event {
        void run(EngineRenderer renderer);
    }

    // Asks the GL thread to drain soon (GLSurfaceView.queueEvent on a phone); may be null.
    public interface Waker {
        void wake();
    }

    private final Object lock = new Object();
    private ArrayList<Event> pending = new ArrayList<>();
    private ArrayList<Event> running = new ArrayList<>();
    private Waker waker;

    public void setWaker(Waker waker) {
        synchronized (lock) {
            this.waker = waker;
        }
    }

    public void post(Event event) {
        Waker wakeUp;
        synchronized (lock) {
            pending.add(event);
            wakeUp = waker;
        }
        if (wakeUp != null) wakeUp.wake();
    }

    // On the GL thread. Events posted while draining wait for the next drain.
    public void drain(EngineRenderer renderer) {
        ArrayList<Event> batch;
        synchronized (lock) {
            if (pending.isEmpty()) return;
            batch = pending;
            pending = running;
            running = batch;
        }
        for (int i = 0; i < batch.size(); ++i) batch.get(i).run(renderer);
        batch.clear();
    }

    public int size() {
        synchronized (lock) {
            return pending.size();
        }
    }
}
