#!/usr/bin/env python3
"""A player's journeys through the real game, headless: journeys_e2e.py CASE HOST ASSETS WORKDIR.

The frame is 480x320, which the game shows as 480x320 points: script coordinates are points, so swipe
lengths are exact. Screens that must look right are also saved under WORKDIR for people to look at."""
import json
import os
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_reader import read_png  # noqa: E402

CASE, HOST, ASSETS, WORK = sys.argv[1:5]
os.makedirs(WORK, exist_ok=True)
STORE = os.path.join(WORK, "store.db")
FRAME = "480x320"
# Mesa's offscreen driver leaves allocations behind in a library it unloads at exit; only runs that take
# screenshots draw through it.
ASAN = {"ASAN_OPTIONS": (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")}

# Where things are on the 480x320 menu, in points from the top left.
SHOWCASE = (240, 200)     # the vehicle or landscape in the middle: a tap picks it, a swipe changes it
MENU_READY = 9.5          # splash (4 s) and the menu's intro are over; the title buttons answer


def run(script, *args, stats=False):
    path = os.path.join(WORK, "script.txt")
    with open(path, "w") as f:
        f.write("\n".join(line.strip() for line in script.strip().splitlines()) + "\n")
    argv = [HOST, "--headless", "--assets", ASSETS, "--store", STORE, "--frame", FRAME, "--events",
            "--script", path, *args] + (["--stats"] if stats else [])
    p = subprocess.run(argv, capture_output=True, text=True, timeout=120, env=dict(os.environ, **ASAN))
    return p.returncode, p.stdout, p.stderr


def expect(condition, message, output=""):
    if not condition:
        print("FAILED:", message)
        print(output[-20000:])
        sys.exit(1)


def events(stdout):
    return [json.loads(line) for line in stdout.splitlines() if line.startswith('{"t"')]


def named(log, name):
    return [e for e in log if e["event"] == name]


def scenes(log):
    """The scene changes as (event, scene) pairs, a pop named by the scene it leaves."""
    return [(e["event"], e["scene"]) for e in log if e["event"].startswith("scene_")]


def store_value(key):
    with sqlite3.connect(STORE) as db:
        row = db.execute("SELECT value FROM store WHERE key = ?", (key,)).fetchone()
    return row[0] if row else None


def fresh_store():
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(STORE + suffix):
            os.remove(STORE + suffix)


def seeded_store(values):
    """A fresh store the game made itself, with `values` written into it before the run."""
    fresh_store()
    code, _, err = run("at 0 quit")
    expect(code == 0, "making the store: exit %d" % code, err)
    with sqlite3.connect(STORE) as db:
        db.executemany("INSERT OR REPLACE INTO store(key, value) VALUES(?, ?)", values.items())


def shot(name):
    return os.path.join(WORK, name + ".png")


def png_rows(path):
    """The rows of a screenshot as bytes, a pixel every `bpp` bytes; and bpp."""
    try:
        _, _, rows, bpp = read_png(path)
    except ValueError as error:
        expect(False, str(error))
    return rows, bpp


def region(path, left, top, right, bottom):
    rows, bpp = png_rows(path)
    return b"".join(row[left * bpp:right * bpp] for row in rows[top:bottom])


def colours(path):
    rows, bpp = png_rows(path)
    return len({row[i:i + bpp] for row in rows[::4] for i in range(0, len(row), bpp * 4)})


if CASE == "first_run_buys_an_upgrade":
    # A new player: splash, the menu, the jeep, the forest, a run with the autopilot, the summary, back on
    # the menu with the run's coins and record, and an engine upgrade bought with them.
    fresh_store()
    code, out, err = run("""
        at %(ready)s screenshot %(title)s
        at %(ready)s press menu_play_big_up.png
        at 11.5 touch %(x)d %(y)d
        at 13.5 touch %(x)d %(y)d
        at 15.5 press menu_play_big_up.png
        at 15.6 autopilot on until 400
        # The run ends on its clock near 90 s; the menu is back well before 120.
        at summary screenshot %(summary)s
        at 120 screenshot %(back)s
        at 120.5 autopilot off
        at 121 press menu_upgrade_up.png#1
        at 122 screenshot %(dialog)s
        at 122.5 press menu_accept.png
        at 124 screenshot %(bought)s
        at 124.5 back
        at 126 screenshot %(landscape)s
        at 126.5 quit
    """ % dict(ready=MENU_READY, x=SHOWCASE[0], y=SHOWCASE[1],
               title=shot("title"), summary=shot("summary"), back=shot("back_on_menu"), dialog=shot("upgrade_dialog"),
               bought=shot("upgraded"), landscape=shot("landscape_after_run")))
    expect(code == 0, "exit %d" % code, err)
    log = events(out)
    expect(scenes(log) == [("scene_run", "SplashScene"), ("scene_replaced", "MenuScene"),
                           ("scene_pushed", "LoadingScene"), ("scene_replaced", "LevelOne"),
                           ("scene_popped", "LevelOne")], "scenes %r" % scenes(log), out)
    started = named(log, "run_started")
    expect(len(started) == 1 and started[0]["level"] == 0 and started[0]["vehicle"] == 0, "started %r" % started, out)
    credited = named(log, "run_credited")
    expect(len(credited) == 1, "credited %d times" % len(credited), out)
    earned, distance = credited[0]["coins"], credited[0]["distance"]
    expect(earned >= 400 and distance >= 400, "the run earned %d coins over %d m" % (earned, distance), out)
    coin_writes = [int(e["value"]) for e in log if e["event"] == "store_write" and e["key"] == "COINS"]
    expect(coin_writes == [earned, earned - 400], "COINS written %r" % coin_writes, out)
    expect(store_value("COINS") == str(earned - 400), "COINS %r after the upgrade" % store_value("COINS"))
    expect(store_value("0record") == str(distance), "record %r" % store_value("0record"))
    expect(store_value("0engineLevel") == 1, "engine level %r" % store_value("0engineLevel"))
    for line in ("0suspLevel", "0tiresLevel", "0awdLevel"):
        expect(store_value(line) in (None, 0), "%s %r: the touch bought the wrong line" % (line, store_value(line)))
    # The engine's level and price labels changed with the purchase; the suspension's beside them did not.
    engine_labels, susp_labels = (45, 175, 115, 200), (152, 175, 222, 200)
    expect(region(shot("back_on_menu"), *engine_labels) != region(shot("upgraded"), *engine_labels),
           "the engine's labels still read as before the upgrade")
    expect(region(shot("back_on_menu"), *susp_labels) == region(shot("upgraded"), *susp_labels),
           "the suspension's labels changed with an engine upgrade")
    for name in ("title", "summary", "back_on_menu", "upgrade_dialog", "upgraded", "landscape_after_run"):
        expect(colours(shot(name)) > 20, name + " is nearly flat")

elif CASE == "garage_round_trip_and_quit":
    # Title, vehicle, landscape, upgrades and back: it takes four back keys to reach the quit dialog from
    # the upgrades, one for each state. Cancelling keeps the game; accepting ends it there and then.
    fresh_store()
    code, out, err = run("""
        at %(ready)s press menu_play_big_up.png
        at 11 screenshot %(s2)s
        at 11.5 touch %(x)d %(y)d
        at 13 screenshot %(s3)s
        at 13.5 touch %(x)d %(y)d
        at 15 screenshot %(s4)s
        at 15.5 back
        at 17 back
        at 18.5 back
        at 20 screenshot %(s1)s
        at 20.5 back
        at 21.5 screenshot %(quit)s
        at 22 press menu_cancel.png
        at 23 back
        at 24 press menu_accept.png
        at 60 screenshot %(late)s
    """ % dict(ready=MENU_READY, x=SHOWCASE[0], y=SHOWCASE[1], s1=shot("state1_again"), s2=shot("state2"),
               s3=shot("state3"), s4=shot("state4"), quit=shot("quit_dialog"), late=shot("never")), stats=True)
    expect(code == 0, "exit %d (a missing dialog button exits 3)" % code, err)
    stats = json.loads(out.strip().splitlines()[-1])
    expect(24.0 <= stats["game_seconds"] < 24.5, "the game should end at the accept: %r" % stats, out)
    expect(not os.path.exists(shot("never")), "the game ran on after the quit")
    expect(scenes(events(out)) == [("scene_run", "SplashScene"), ("scene_replaced", "MenuScene")],
           "scenes %r" % scenes(events(out)), out)

elif CASE == "swipes_and_buying_a_vehicle":
    # A move of 31 points along the showcase changes the vehicle, one of 30 is a tap: on the quad, which a
    # new player does not own, the tap offers it for 40000 coins.
    for coins, bought in [(39999, False), (40000, True)]:
        seeded_store({"COINS": str(coins)})
        code, out, err = run("""
            at %(ready)s press menu_play_big_up.png
            at 11 down 200 200
            at 11.1 up 231 200
            at 14 down 200 200
            at 14.1 up 230 200
            at 15 screenshot %(offer)s
            at 15.5 press menu_accept.png
            at 17 screenshot %(after)s
            %(then)s
            at 24 quit
        """ % dict(ready=MENU_READY, offer=shot("offer_%d" % coins), after=shot("after_%d" % coins),
                   # Short of coins, the game offers its shop instead (that dialog's accept goes there); with
                   # the quad bought, a tap picks it, another the forest, and the play button starts the run.
                   then=("at 17.5 touch %d %d\nat 19.5 touch %d %d\nat 21.5 press menu_play_big_up.png"
                         % (SHOWCASE * 2) if bought else "at 17.5 press menu_accept.png")))
        expect(code == 0, "%d coins: exit %d" % (coins, code), err)
        log = events(out)
        writes = {e["key"]: e["value"] for e in log if e["event"] == "store_write"}
        pushed = [e["scene"] for e in named(log, "scene_pushed")]
        if bought:
            coin_writes = [e["value"] for e in log if e["event"] == "store_write" and e["key"] == "COINS"]
            expect(coin_writes[:1] == ["0"], "the price was not paid: COINS written %r" % coin_writes, out)
            expect(store_value("1vehicle_unlocked") == 1, "the quad is not kept as bought", out)
            expect(pushed == ["LoadingScene"], "the bought quad should be picked and driven: %r" % pushed, out)
            started = named(log, "run_started")
            expect(len(started) == 1 and started[0]["vehicle"] == 1, "run started %r" % started, out)
        else:
            expect(store_value("COINS") == str(coins), "one coin short, COINS %r" % store_value("COINS"), out)
            expect(list(writes) == [], "one coin short, the store changed: %r" % writes, out)
            expect(store_value("1vehicle_unlocked") is None, "one coin short, the quad was unlocked", out)
            expect(pushed == ["ShopScene"], "one coin short should lead to the shop: %r" % pushed, out)

elif CASE == "screens_open_and_return":
    # Each screen opens from the menu and goes back to the state it came from, by its back button and by
    # the back key; the key does nothing while the screen fades in.
    fresh_store()
    t = MENU_READY
    # The credits open from the title; the other three from the top bar, which shows from vehicle selection on.
    visits = [("AboutScene", "menu_info_up.png"), ("AchiScene", "menu_achi_up.png"),
              ("DriverScene", "menu_driver_up.png"), ("ShopScene", "menu_shop_up.png")]
    plan, lines = [], []  # plan: (scene, how it is left, the time it is left)
    for scene, button in visits:
        if scene == "AchiScene":
            lines.append("at %.1f press menu_play_big_up.png" % t)  # answers only on the title
            t += 1.5
        for leave in ("button", "key"):
            lines.append("at %.1f press %s" % (t, button))
            lines.append("at %.1f back" % (t + 0.3))  # still fading in: ignored
            lines.append("at %.1f screenshot %s" % (t + 1.5, shot("%s_%s" % (scene, leave))))
            lines.append("at %.1f %s" % (t + 2, "press menu_back_up.png" if leave == "button" else "back"))
            lines.append("at %.1f screenshot %s" % (t + 3.5, shot("menu_after_%s_%s" % (scene, leave))))
            plan.append((scene, leave, t + 2))
            t += 4
    # Still in vehicle selection: one back key to the title, one more for the quit dialog.
    lines += ["at %.1f back" % t, "at %.1f back" % (t + 1), "at %.1f press menu_accept.png" % (t + 2)]
    code, out, err = run("\n".join(lines))
    expect(code == 0, "exit %d (exit 3: a button was not on screen)" % code, err)
    log = events(out)
    changes = [(e["event"], e["scene"], e["t"]) for e in log if e["event"] in ("scene_pushed", "scene_popped")]
    expect(len(changes) == 2 * len(plan), "scene changes %r" % changes, out)
    for (scene, leave, leaving), pushed, popped in zip(plan, changes[0::2], changes[1::2]):
        expect(pushed[:2] == ("scene_pushed", scene), "%s by %s: %r" % (scene, leave, pushed), out)
        expect(popped[:2] == ("scene_popped", scene), "%s by %s: %r" % (scene, leave, popped), out)
        expect(popped[2] > leaving, "%s left at %.2f, before its %s at %.2f: the early back key counted"
               % (scene, popped[2], leave, leaving), out)
    expect(all(e.get("to") == "MenuScene" for e in named(log, "scene_popped")), "popped to %r" % named(log, "scene_popped"))
    for scene, _ in visits:
        expect(colours(shot("%s_key" % scene)) > 20, scene + " is nearly flat")

elif CASE == "screens_scroll_with_a_drag":
    # A finger dragged up the credits and the achievements list moves them.
    fresh_store()
    code, out, err = run("""
        at %(ready)s press menu_info_up.png
        at 11 screenshot %(c0)s
        at 11.2 down 240 260
        at 11.3 move 240 200
        at 11.4 move 240 120
        at 11.5 move 240 60
        at 11.5 up 240 60
        at 13 screenshot %(c1)s
        at 13.5 back
        at 15 press menu_play_big_up.png
        at 16 press menu_achi_up.png
        at 18 screenshot %(a0)s
        at 18.2 down 200 260
        at 18.3 move 200 200
        at 18.4 move 200 120
        at 18.5 move 200 60
        at 18.5 up 200 60
        at 20 screenshot %(a1)s
        at 20.5 quit
    """ % dict(ready=MENU_READY, c0=shot("credits_before"), c1=shot("credits_after"),
               a0=shot("achievements_before"), a1=shot("achievements_after")))
    expect(code == 0, "exit %d" % code, err)
    stuck = [screen for screen in ("credits", "achievements")
             if open(shot(screen + "_before"), "rb").read() == open(shot(screen + "_after"), "rb").read()]
    expect(not stuck, "the drag did not scroll the " + " and the ".join(stuck))

elif CASE == "language_switch":
    # The flag switches English, German and Polish in turn; the visible texts follow it, and the choice
    # is kept in the store for the next start.
    fresh_store()
    code, out, err = run("""
        at %(ready)s screenshot %(en)s
        at 10 press flag_en.png
        at 11 screenshot %(de)s
        at 11.5 press menu_play_big_up.png
        at 13 screenshot %(de2)s
        at 13.5 quit
    """ % dict(ready=MENU_READY, en=shot("title_en"), de=shot("title_de"), de2=shot("vehicles_de")))
    expect(code == 0, "exit %d (no English flag on the title?)" % code, err)
    # English, German and Polish are languages 1, 2 and 3 of the store.
    expect(store_value("active_lang") == 2, "active_lang %r after one switch" % store_value("active_lang"))
    follow = (130, 270, 200, 320)  # the "follow us" label beside the social buttons
    expect(region(shot("title_en"), *follow) != region(shot("title_de"), *follow), "the follow label kept its text")
    # A new start comes up in German (the German flag is the one on screen); Polish follows, then English.
    code, out, err = run("""
        at %(ready)s press flag_de.png
        at 10.5 press flag_pl.png
        at 11 quit
    """ % dict(ready=MENU_READY))
    expect(code == 0, "the second start: exit %d (the language was not kept?)" % code, err)
    expect(store_value("active_lang") == 1, "active_lang %r after going round" % store_value("active_lang"))

else:
    expect(False, "unknown case " + CASE)

print("ok:", CASE)
