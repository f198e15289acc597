#!/usr/bin/env python3
"""End-to-end checks of the ridgefall host, run headless: host_e2e.py CASE HOST ASSETS WORKDIR."""
import json
import os
import shutil
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_reader import read_png  # noqa: E402

CASE, HOST, ASSETS, WORK = sys.argv[1:5]
os.makedirs(WORK, exist_ok=True)


def run(*args, script=None, env=None):
    store = [] if "--store" in args else ["--store", os.path.join(WORK, "store.db")]
    argv = [HOST, "--headless", "--assets", ASSETS, *store, *args]
    if script is not None:
        path = os.path.join(WORK, "script.txt")
        with open(path, "w") as f:
            f.write(script)
        argv += ["--script", path]
    full_env = dict(os.environ, **(env or {}))
    p = subprocess.run(argv, capture_output=True, text=True, timeout=120, env=full_env)
    return p.returncode, p.stdout, p.stderr


def expect(condition, message, output=""):
    if not condition:
        print("FAILED:", message)
        print(output)
        sys.exit(1)


def events(stdout):
    return [json.loads(line) for line in stdout.splitlines() if line.startswith("{")]


def store_value(key):
    """A value of the game's key/value store, or None."""
    with sqlite3.connect(os.path.join(WORK, "store.db")) as db:
        row = db.execute("SELECT value FROM store WHERE key = ?", (key,)).fetchone()
    return row[0] if row else None


def fresh_store():
    for suffix in ("", "-wal", "-shm"):
        path = os.path.join(WORK, "store.db" + suffix)
        if os.path.exists(path):
            os.remove(path)


def png_size_and_colours(path):
    """Width, height and the number of distinct pixels (sampled every 8th row and column) of a screenshot."""
    try:
        width, height, rows, bpp = read_png(path)
    except ValueError as error:
        expect(False, str(error))
    colours = {row[i:i + bpp] for row in rows[::8] for i in range(0, width * bpp, bpp * 8)}
    return width, height, len(colours)


if CASE == "bad_input_exits_2":
    junk = os.path.join(WORK, "junk.db")
    with open(junk, "wb") as f:
        f.write(b"this is no database" * 300)
    for args, script, mentions in [
        (["--bogus"], None, "--bogus"),
        (["--frame", "12x"], None, "--frame"),
        (["--seconds", "0"], None, "--seconds"),
        (["--script", os.path.join(WORK, "absent.txt")], None, "absent.txt"),
        (["--assets", os.path.join(WORK, "no-such-assets")], None, "no-such-assets"),
        (["--assets", junk, "--store", os.path.join(WORK, "store.db")], None, "junk.db"),
        (["--frames", "5"], "at 0 back\nat 1 fly away\n", "line 2"),
        (["--frames", "5", "--renderer", "null"], "at 0 screenshot x.png\n", "--renderer"),
    ]:
        if "--assets" in args:
            argv = [HOST, "--headless", *args]
            p = subprocess.run(argv, capture_output=True, text=True, timeout=60)
            code, err = p.returncode, p.stderr
        else:
            code, _, err = run(*args, script=script)
        expect(code == 2, "%r should exit 2, got %d" % (args, code), err)
        expect(mentions in err, "%r: the message should name %r" % (args, mentions), err)

elif CASE == "a_damaged_store_is_set_aside_and_the_game_plays":
    # Garbage, a folder in its place, and a folder that cannot be made: each plays, says so once on
    # standard error, and (where anything can be written) leaves the damaged one under a new name.
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    junk = os.path.join(WORK, "junk.db")
    with open(junk, "wb") as f:
        f.write(b"this is no database" * 300)
    folder = os.path.join(WORK, "folder.db")
    os.makedirs(os.path.join(folder, "inside"), exist_ok=True)
    blocker = os.path.join(WORK, "a-file")
    with open(blocker, "w") as f:
        f.write("x")
    for store, kept in [(junk, True), (folder, True), (os.path.join(blocker, "store.db"), False)]:
        code, out, err = run("--store", store, "--seconds", "2")
        expect(code == 0, "%s: the game should play, exit %d" % (store, code), err)
        lines = [line for line in err.splitlines() if "progress store" in line]
        expect(len(lines) == 1, "%s: one line about the store" % store, err)
        if kept:
            aside = [n for n in os.listdir(WORK) if n.startswith(os.path.basename(store) + ".damaged-")]
            expect(len(aside) == 1, "%s: the damaged one is kept aside" % store, "\n".join(os.listdir(WORK)))
            expect(aside[0] in lines[0], "the line names where it went", lines[0])
            code, out, err = run("--store", store, "--seconds", "1")
            expect(code == 0 and "progress store" not in err, "%s: the fresh store opens quietly" % store, err)
        else:
            expect("nothing of this session will be kept" in lines[0], "the line says progress is not kept", lines[0])

elif CASE == "screenshot_has_the_frame_size":
    shot = os.path.join(WORK, "shots", "demo.png")
    # Mesa's offscreen driver leaves a few allocations behind in a library it unloads at exit, where no
    # suppression can name them; the runs with the null renderer keep the leak check on the host's code.
    asan = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    code, out, err = run("--demo", "--frame", "800x480", "--seconds", "1", "--events",
                         script="at 0.5 screenshot %s\n" % shot, env={"ASAN_OPTIONS": asan})
    expect(code == 0, "exit %d" % code, err)
    w, h, colours = png_size_and_colours(shot)
    expect((w, h) == (800, 480), "screenshot is %dx%d" % (w, h))
    expect(colours > 20, "the screenshot is nearly flat (%d colours): nothing drawn?" % colours)
    names = [e["event"] for e in events(out)]
    expect("scene_run" in names and "screenshot" in names, "events seen: %r" % names, out)

elif CASE == "background_freezes_the_game":
    shots = [os.path.join(WORK, "bg%d.png" % i) for i in range(3)]
    asan = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")  # as above: Mesa
    code, out, err = run("--demo", "--frames", "100", "--events", env={"ASAN_OPTIONS": asan}, script="""
        at 0.3 background
        at 0.5 screenshot %s
        at 1.0 screenshot %s
        at 1.2 foreground
        at 1.6 screenshot %s
    """ % tuple(shots))
    expect(code == 0, "exit %d" % code, err)
    names = [e["event"] for e in events(out)]
    expect("app_background" in names and "app_foreground" in names, "events seen: %r" % names, out)
    frozen = [open(p, "rb").read() for p in shots]
    expect(frozen[0] == frozen[1], "the picture changed while the game was in the background")
    expect(frozen[1] != frozen[2], "the game did not move again after coming back")

elif CASE == "press_finds_items_or_exits_3":
    code, out, err = run("--demo", "--frames", "60", "--events", "--renderer", "null",
                         script="at 0.2 press btn_play.png\nat 0.4 touch 100 600\nat 0.6 back\nat 0.8 autopilot on\n")
    expect(code == 0, "pressing the play button: exit %d" % code, err)
    actions = [e.get("action") for e in events(out) if e["event"] == "demo_action"]
    expect(actions == ["play", "touch", "back"], "demo saw %r" % actions, out)
    expect(any(e["event"] == "autopilot" and e["on"] for e in events(out)), "autopilot not logged", out)

    code, out, err = run("--demo", "--frames", "60", script="at 0.2 press no_such_button.png\nat 0.5 quit\n")
    expect(code == 3, "a missing item should exit 3, got %d" % code, err)
    expect("no_such_button.png" in err, "the message should name the item", err)

elif CASE == "stats_line_at_exit":
    code, out, err = run("--frames", "30", "--stats", "--renderer", "null")
    expect(code == 0, "exit %d" % code, err)
    stats = json.loads(out.strip().splitlines()[-1])
    expect(stats["frames"] == 30, "frames %r" % stats)
    expect(abs(stats["game_seconds"] - 0.5) < 1e-6, "game seconds %r" % stats)
    for key in ("p50", "p99", "max"):
        expect(stats["cpu_ms"][key] >= 0, "cpu %r" % stats)
    expect(stats["cpu_ms"]["p50"] <= stats["cpu_ms"]["p99"] <= stats["cpu_ms"]["max"], "percentiles %r" % stats)
    expect(stats["draw_calls"]["max"] >= 1 and stats["draw_calls"]["mean"] > 0, "draw calls %r" % stats)
    expect(stats["peak_rss_kb"] > 0 and stats["wall_seconds"] >= 0, "figures %r" % stats)

    code, out, err = run("--stats", "--renderer", "null", script="at 0.25 quit\n")
    stats = json.loads(out.strip().splitlines()[-1])
    expect(code == 0 and stats["frames"] == 15, "quit at 0.25 s should stop after 15 frames: %r" % stats, err)

elif CASE == "store_defaults_under_xdg_data_home":
    data = os.path.join(WORK, "xdg")
    argv = [HOST, "--headless", "--assets", ASSETS, "--frames", "2", "--renderer", "null"]
    p = subprocess.run(argv, capture_output=True, text=True, timeout=60, env=dict(os.environ, XDG_DATA_HOME=data))
    expect(p.returncode == 0, "exit %d" % p.returncode, p.stderr)
    expect(os.path.isfile(os.path.join(data, "ridgefall", "store.db")), "no store under " + data)

elif CASE == "resolution_folders":
    # The game starts through its renderer entry; the frame width alone picks the art.
    for frame, folder, scale in [("640x480", "small", 1.0), ("641x480", "medium", 2.0)]:
        code, out, err = run("--frame", frame, "--frames", "2", "--events", "--renderer", "null")
        expect(code == 0, "exit %d" % code, err)
        display = [e for e in events(out) if e["event"] == "display_set_up"]
        expect(len(display) == 1, "one display_set_up expected", out)
        expect(display[0]["assets"] == folder and display[0]["content_scale"] == scale,
               "%s picked %r" % (frame, display[0]), out)
        expect(any(e["event"] == "scene_run" for e in events(out)), "no first scene", out)

elif CASE == "glcontext_keeps_the_game":
    fresh_store()
    shots = [os.path.join(WORK, name) for name in ("before.png", "after.png")]
    asan = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")  # Mesa, as above
    code, out, err = run("--run", "0,0", "--frame", "480x320", "--events", env={"ASAN_OPTIONS": asan}, script="""
        at 0 autopilot on
        at 2.5 press pause_btn.png
        at 3.0 screenshot %s
        at 3.1 glcontext
        at 3.2 screenshot %s
        at 3.3 press play_btn.png
        at 3.5 quit
    """ % tuple(shots))
    expect(code == 0, "exit %d (the pause overlay must still be up after the new context)" % code, err)
    log = events(out)
    recreated = [e["t"] for e in log if e["event"] == "gl_context_recreated"]
    expect(len(recreated) == 1, "no gl_context_recreated", out)
    around = [e for e in log if 3.0 <= e["t"] <= 3.25 and (e["event"].startswith("scene") or e["event"] == "store_write")]
    expect(not around, "the new context changed scenes or progress: %r" % around, out)
    before, after = (open(p, "rb").read() for p in shots)
    expect(before == after, "the frame after the new context differs from the one before")
    w, h, colours = png_size_and_colours(shots[1])
    expect(colours > 20, "the frame after the new context is nearly flat (%d colours)" % colours)

elif CASE == "autopilot_run_is_credited_once":
    # From a fresh store: the autopilot drives, lets go at 150 m, the clock runs out, the summary shows
    # the leaderboard, a tap goes back to the menu, and the run is credited once.
    fresh_store()
    code, out, err = run("--run", "0,0", "--events", "--renderer", "null", script="""
        at 0 autopilot on until 150
        at summary press menu_score_up.png
    """)
    expect(code == 0, "exit %d" % code, err)
    log = events(out)
    ended = [e for e in log if e["event"] == "run_ended"]
    expect(len(ended) == 1 and ended[0]["reason"] == "timeup", "run_ended %r" % ended, out)
    distance = ended[0]["distance"]
    expect(distance >= 150, "the autopilot stopped short: %d m" % distance, out)
    expect([e["event"] for e in log].count("autopilot_summary") == 1, "the summary was not reached", out)
    expect(any(e["event"] == "scene_popped" and e["to"] == "MenuScene" for e in log), "not back on the menu", out)
    credited = [e for e in log if e["event"] == "run_credited"]
    expect(len(credited) == 1, "credited %d times" % len(credited), out)
    record_writes = [e for e in log if e["event"] == "store_write" and e["key"] == "0record"]
    expect(len(record_writes) == 1, "record written %d times" % len(record_writes), out)
    expect(store_value("0record") == str(distance), "record %r, run %d m" % (store_value("0record"), distance))
    coins = int(store_value("COINS") or 0)
    expect(coins >= ended[0]["coins"] > 0, "coins %d in the store, %r in the run" % (coins, ended[0]), out)
    # The phone's leaderboard, played locally: the score kept in the store's database and printed.
    with sqlite3.connect(os.path.join(WORK, "store.db")) as db:
        rows = db.execute("SELECT level, distance FROM leaderboard").fetchall()
    expect(rows == [(0, distance), (0, distance)], "leaderboard rows %r" % rows)
    expect("forest  %d m" % distance in out, "the leaderboard was not printed", out)

elif CASE == "background_pauses_a_run":
    # Only a run sent to the background comes back with the pause overlay's resume button on screen.
    for background, exit_code in [(True, 0), (False, 3)]:
        fresh_store()
        lines = ["at 0 autopilot on", "at 3.5 press play_btn.png", "at 4 quit"]
        if background:
            lines += ["at 2.5 background", "at 3 foreground"]
        code, out, err = run("--run", "0,0", "--events", "--renderer", "null", script="\n".join(lines) + "\n")
        expect(code == exit_code, "background=%r: exit %d" % (background, code), err)
    # Left paused, the autopilot resumes the run with the back key, as a player would, and ends it.
    fresh_store()
    code, out, err = run("--run", "0,0", "--events", "--renderer", "null",
                         script="at 0 autopilot on until 40\nat 2.5 background\nat 3 foreground\n")
    log = events(out)
    expect(code == 0 and any(e["event"] == "run_ended" for e in log), "the paused run never ended", out)

elif CASE == "plays_from_the_assets_zip":
    # As on a phone, the assets exist only inside a zip laid out like an APK: the host is copied to a
    # folder with assets.zip beside it and no asset folder anywhere near, and finds the zip by itself.
    import shutil
    import tempfile
    packed = ASSETS.rstrip("/") + ".zip"
    expect(os.path.isfile(packed), "no %s: build the assets_zip target" % packed)
    place = tempfile.mkdtemp(prefix="rf-zip-host-")
    try:
        host = os.path.join(place, "bin", "ridgefall")
        os.makedirs(os.path.dirname(host))
        shutil.copy2(HOST, host)
        shutil.copy2(packed, os.path.join(place, "bin", "assets.zip"))
        shots = {name: os.path.join(WORK, name + ".png") for name in ("title_zip", "title_folder", "summary")}
        asan = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")  # Mesa, as above
        # The title screen, the jeep and the forest picked, a run with the autopilot to its summary.
        script = os.path.join(WORK, "journey.txt")
        with open(script, "w") as f:
            f.write("at 9.4 screenshot %s\nat 9.5 press menu_play_big_up.png\nat 11.5 touch 240 200\n"
                    "at 13.5 touch 240 200\nat 15.5 press menu_play_big_up.png\nat 15.6 autopilot on until 150\n"
                    "at summary screenshot %s\nat summary quit\n" % (shots["title_zip"], shots["summary"]))
        fresh_store()
        p = subprocess.run([host, "--headless", "--frame", "480x320", "--store", os.path.join(WORK, "store.db"),
                            "--events", "--script", script], capture_output=True, text=True, timeout=240,
                           cwd=place, env=dict(os.environ, ASAN_OPTIONS=asan))
        expect(p.returncode == 0, "exit %d" % p.returncode, p.stderr)
        log = events(p.stdout)
        seen = [e.get("scene") for e in log if e["event"].startswith("scene_")]
        expect("LoadingScene" in seen and "LevelOne" in seen, "scenes %r" % seen, p.stdout)
        ended = [e for e in log if e["event"] == "run_ended"]
        expect(len(ended) == 1 and ended[0]["distance"] >= 150, "run_ended %r" % ended, p.stdout)
        expect(len([e for e in log if e["event"] == "run_credited"]) == 1, "not credited once", p.stdout)
        w, h, colours = png_size_and_colours(shots["summary"])
        expect((w, h) == (480, 320) and colours > 20, "the summary is %dx%d, %d colours" % (w, h, colours))

        # The same title screen from the folder is the same picture.
        code, out, err = run("--frame", "480x320", env={"ASAN_OPTIONS": asan},
                             script="at 9.4 screenshot %s\nat 9.6 quit\n" % shots["title_folder"])
        expect(code == 0, "from the folder: exit %d" % code, err)
        same = open(shots["title_zip"], "rb").read() == open(shots["title_folder"], "rb").read()
        expect(same, "the title screen from the zip differs from the one from the folder")
    finally:
        shutil.rmtree(place, ignore_errors=True)
elif CASE == "same_script_same_run":
    # Headless runs are reproducible once chunks stream: the same script on the same store gives the
    # same event log, line for line, through the hand-off of chunk 1 and beyond.
    logs = []
    for attempt in range(2):
        fresh_store()
        code, out, err = run("--run", "0,7", "--events", "--renderer", "null", "--seconds", "90",
                             script="at 0 autopilot on\n")
        expect(code == 0, "attempt %d: exit %d" % (attempt, code), err)
        logs.append(out.splitlines())
    log = events("\n".join(logs[0]))
    ended = [e for e in log if e["event"] == "run_credited"]
    expect(ended and ended[0]["distance"] > 1500, "the run did not reach chunk 2: %r" % ended, "\n".join(logs[0]))
    # The session's time limit cut the run off: the log says so before the credit on the way out.
    cut = [i for i, e in enumerate(log) if e["event"] == "session_ended_during_run"]
    credit = [i for i, e in enumerate(log) if e["event"] == "run_credited"]
    expect(len(cut) == 1 and cut[0] < credit[0] and log[cut[0]]["distance"] == ended[0]["distance"],
           "the cut-off run is not said: %r" % [log[i] for i in cut], "\n".join(logs[0]))
    for i, (a, b) in enumerate(zip(logs[0], logs[1])):
        expect(a == b, "the runs part at line %d:\n  %s\n  %s" % (i + 1, a, b))
    expect(len(logs[0]) == len(logs[1]), "%d lines against %d" % (len(logs[0]), len(logs[1])))

elif CASE == "damaged_assets_stop_naming_the_file_or_play_on":
    # Each kind of packaged file, truncated, garbled, emptied and deleted in a copy of the assets. A file
    # a screen cannot be built without stops the game with one message naming it and exit code 4 (never
    # a blank screen); a sound or a text falls back to its default (silence, English or the key) and the
    # game plays on.
    tree = os.path.join(WORK, "assets")
    shutil.rmtree(tree, ignore_errors=True)
    shutil.copytree(ASSETS, tree)
    STOP, PLAYS = "stop", "plays"
    cases = [
        # file, how the game gets there, the screen it reaches when it plays on, outcome per damage
        ("levels/menu.json", "menu", "MenuScene", {}),
        ("medium/menu_1_sheet.plist", "menu", "MenuScene", {}),
        ("medium/menu_1_sheet.png", "menu", "MenuScene", {}),
        ("medium/fonts/main_font.fnt", "menu", "MenuScene", {"truncate": PLAYS, "garble": PLAYS}),
        ("medium/fonts/main_font.png", "menu", "MenuScene", {}),
        ("particles/starfield_particles.plist", "menu", "MenuScene", {}),
        ("sounds/music.ogg", "menu", "MenuScene", dict.fromkeys(("truncate", "garble", "empty", "delete"), PLAYS)),
        ("lang/lang_en.plist", "menu", "MenuScene", dict.fromkeys(("truncate", "garble", "empty", "delete"), PLAYS)),
        ("medium/game_sheet.png", "run", "LevelOne", {}),
        # the garbled stretch falls inside its text and still parses: the landscape plays with it
        ("levels/level_one_0.json", "run", "LevelOne", {"garble": PLAYS}),
    ]

    def damaged(data, how):
        if how == "truncate":
            return data[:len(data) // 2]
        if how == "garble":
            middle = bytearray(data)
            for i in range(len(middle) // 4, min(len(middle), len(middle) // 4 + 64)):
                middle[i] ^= 0x5A
            return bytes(middle)
        return b""

    for rel, flow, screen, outcomes in cases:
        path = os.path.join(tree, rel)
        with open(path, "rb") as f:
            original = f.read()
        for how in ("truncate", "garble", "empty", "delete"):
            if how == "delete":
                os.remove(path)
            else:
                with open(path, "wb") as f:
                    f.write(damaged(original, how))
            fresh_store()
            where = ["--run", "0,0", "--seconds", "3"] if flow == "run" else ["--seconds", "5"]
            code, out, err = run("--assets", tree, "--renderer", "null", "--events", *where)
            with open(path, "wb") as f:
                f.write(original)
            label = "%s %s" % (rel, how)
            shown = [e["scene"] for e in events(out) if "scene" in e]
            stops = [line for line in err.splitlines() if "reinstall" in line]
            if outcomes.get(how, STOP) == STOP:
                expect(code == 4, "%s: the game should stop with exit 4, got %d" % (label, code), err)
                expect(len(stops) == 1, "%s: one message" % label, err)
                expect(os.path.basename(rel) in stops[0], "%s: the message names the file" % label, err)
                expect(screen not in shown, "%s: nothing is shown in place of %s" % (label, screen), out)
            else:
                expect(code == 0 and not stops, "%s: the game should play on, exit %d" % (label, code), err)
                expect(screen in shown, "%s: %s is reached" % (label, screen), out)

else:
    expect(False, "unknown case " + CASE)

print("ok:", CASE)
