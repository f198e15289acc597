package com.ostrelworks.ridgefall;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;

// The application layer answered on the phone itself, so that an APK built from this tree plays with no
// online service: scores go to a leaderboard file in the app's files folder, share texts and links are
// logged (never sent or opened), login and logout toggle a local flag and call the game back, cloud saves
// are logged and the coin offers pay nothing. The game calls these on its GL thread, and the callbacks go
// back to it on the same thread.
public final class LocalServices {
    public static final String LEADERBOARD_FILE = "leaderboard.txt";
    static final String[] LANDSCAPES = {"forest", "city", "planet", "mountains"};
    static final int ROWS_SHOWN = 5;

    private static File folder;
    private static boolean loggedIn = false;

    // The app's files folder (Context.getFilesDir()), before the game starts.
    public static synchronized void configure(String filesFolder) { folder = new File(filesFolder); }

    public static synchronized boolean isLoggedIn() { return loggedIn; }

    static void note(String method, String answer) {
        System.out.println("ridgefall: " + method + ": " + answer);
    }

    static synchronized void login() {
        loggedIn = true;
        note("SocialManager.nativeLogin", "logged in locally");
        JNIFunctions.setLoggedIn();
    }

    static synchronized void logout() {
        loggedIn = false;
        note("SocialManager.nativeLogout", "logged out locally");
        JNIFunctions.setLoggedOut();
    }

    // score: the level id, "!", the distance in metres.
    static synchronized void submit(String method, String score) {
        final int bang = score == null ? -1 : score.indexOf('!');
        int level;
        long distance;
        try {
            level = Integer.parseInt(score.substring(0, bang));
            distance = Long.parseLong(score.substring(bang + 1));
        } catch (RuntimeException e) {
            note(method, "refused the score '" + score + "'");
            return;
        }
        if (folder == null) {
            note(method, "no files folder: the score " + score + " is not kept");
            return;
        }
        try (Writer out = new OutputStreamWriter(new FileOutputStream(new File(folder, LEADERBOARD_FILE), true),
                                                 StandardCharsets.UTF_8)) {
            out.write(level + " " + distance + "\n");
            note(method, "kept " + distance + " m on " + landscape(level));
        } catch (IOException e) {
            note(method, "could not keep the score: " + e.getMessage());
        }
    }

    // Every kept score, in the order submitted: {level, distance}.
    public static synchronized List<long[]> scores() {
        final List<long[]> rows = new ArrayList<>();
        if (folder == null) return rows;
        final File file = new File(folder, LEADERBOARD_FILE);
        if (!file.isFile()) return rows;
        try (BufferedReader in = new BufferedReader(new InputStreamReader(Files.newInputStream(file.toPath()),
                                                                          StandardCharsets.UTF_8))) {
            for (String line; (line = in.readLine()) != null;) {
                final String[] parts = line.trim().split(" ");
                if (parts.length != 2) continue;
                try {
                    rows.add(new long[] {Long.parseLong(parts[0]), Long.parseLong(parts[1])});
                } catch (NumberFormatException e) {
                    // a torn last line: the rest still counts
                }
            }
        } catch (IOException e) {
            note("leaderboard", "could not read: " + e.getMessage());
        }
        return rows;
    }

    static synchronized void showLeaderboards() {
        final List<long[]> rows = scores();
        for (int level = 0; level < LANDSCAPES.length; ++level) {
            final List<Long> best = new ArrayList<>();
            for (long[] row : rows)
                if (row[0] == level) best.add(row[1]);
            best.sort((a, b) -> Long.compare(b, a));
            for (int i = 0; i < Math.min(ROWS_SHOWN, best.size()); ++i)
                note("GPManager.nativeShowLeaderboards", LANDSCAPES[level] + "  " + best.get(i) + " m");
        }
        if (rows.isEmpty()) note("GPManager.nativeShowLeaderboards", "no scores yet");
    }

    static String landscape(int level) {
        return level >= 0 && level < LANDSCAPES.length ? LANDSCAPES[level] : "unknown";
    }

    private LocalServices() {}
}
