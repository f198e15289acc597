package com.ostrelworks.ridgefall;

import java.util.ArrayList;
import java.util.List;

// What the game asked of the application layer, in order: "Class.method" or "Class.method:text".
final class Recorder {
    static final List<String> calls = new ArrayList<>();

    static synchronized void record(String call) { calls.add(call); }

    private Recorder() {}
}
