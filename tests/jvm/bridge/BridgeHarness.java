package bridgetest;

import java.util.ArrayList;
import java.util.List;

// Loads the bridge test library (its JNI_OnLoad hands the VM to the engine's bridge), lets its native
// method call back into the static methods below, and checks what arrived.
public final class BridgeHarness {
    private static final List<String> received = new ArrayList<>();
    private static int pings = 0;
    private static int tallies = 0;
    private static int throws_ = 0;

    static synchronized void ping() { ++pings; }
    static synchronized void received(String text) { received.add(text); }
    static synchronized void tally(String text) { if (text.equals("x")) ++tallies; }
    static void thrower() {
        ++throws_;
        throw new IllegalStateException("thrown on purpose");
    }

    // Makes the bridge calls; returns the problems it saw natively, empty when none.
    private static native String runBridgeCalls(int repeats);

    private static void expect(boolean condition, String what) {
        if (!condition) {
            System.err.println("bridge test FAILED: " + what);
            System.exit(1);
        }
    }

    public static void main(String[] args) {
        System.load(args[0]);
        final int repeats = 2000;
        final String problems = runBridgeCalls(repeats);
        expect(problems.isEmpty(), problems);

        final List<String> expected = List.of(
            "Zażółć gęślą jaźń",
            "\uD83D\uDE99 \uD83C\uDFC1 日本語",
            "",
            "nul\u0000inside",
            "from another thread \u2713");
        expect(received.equals(expected), "received " + describe(received) + " instead of " + describe(expected));
        expect(pings == 1, "ping called " + pings + " times; the handler should have taken the second call");
        expect(tallies == repeats, "tally called " + tallies + " times");
        expect(throws_ == 1, "thrower called " + throws_ + " times");
        System.out.println("bridge test passed: " + received.size() + " texts, " + tallies + " repeated calls");
    }

    private static String describe(List<String> texts) {
        StringBuilder out = new StringBuilder("[");
        for (String text : texts) {
            out.append('"');
            for (char c : text.toCharArray()) {
                if (c >= 0x20 && c < 0x7f) out.append(c);
                else out.append(String.format("\\u%04x", (int) c));
            }
            out.append("\" ");
        }
        return out.append(']').toString();
    }
}
