package com.ostrelworks.ridgefall;

import android.app.AlertDialog;
import android.os.Bundle;

import com.ostrelworks.ridgefall.engine.EngineActivity;

// The main activity, and the statics the game calls on it: links are logged, never opened (no online
// service); a fatal error is shown to the player and the activity ends. (Android only.)
public class RidgeFall extends EngineActivity {
    private static RidgeFall current;

    @Override
    protected void onCreate(Bundle state) {
        LocalServices.configure(getFilesDir().getAbsolutePath());
        current = this;
        super.onCreate(state);
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
    }

    public static void nativeGoToTwitter() { LocalServices.note("RidgeFall.nativeGoToTwitter", "link not opened"); }
    public static void nativeGoToFacebook() { LocalServices.note("RidgeFall.nativeGoToFacebook", "link not opened"); }
    public static void nativeGoToGP() { LocalServices.note("RidgeFall.nativeGoToGP", "link not opened"); }

    // From the GL thread: the game cannot go on (its assets are unusable).
    public static void nativeShowFatalError(String message) {
        LocalServices.note("RidgeFall.nativeShowFatalError", message);
        final RidgeFall activity = current;
        if (activity == null) return;
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
            .setMessage(message)
            .setCancelable(false)
            .setPositiveButton(android.R.string.ok, (dialog, which) -> activity.finish())
            .show());
    }
}
