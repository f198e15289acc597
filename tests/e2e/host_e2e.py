#!/usr/bin/env python3
"""End-to-end checks of the ridgefall host, run headless: host_e2e.py CASE HOST ASSETS WORKDIR."""
import json
import os
import struct
import subprocess
import sys
import zlib

CASE, HOST, ASSETS, WORK = sys.argv[1:5]
os.makedirs(WORK, exist_ok=True)


def run(*args, script=None, env=None):
    argv = [HOST, "--headless", "--assets", ASSETS, "--store", os.path.join(WORK, "store.db"), *args]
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


def png_size_and_colours(path):
    """Width, height and the number of distinct RGBA pixels of an 8-bit RGBA or RGB PNG."""
    data = open(path, "rb").read()
    expect(data[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    expect(depth == 8 and colour in (2, 6), "unexpected PNG layout %r" % (header,))
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    colours = {row[i:i + bpp] for row in rows[::8] for i in range(0, stride, bpp * 8)}
    return width, height, len(colours)


if CASE == "bad_input_exits_2":
    for args, script, mentions in [
        (["--bogus"], None, "--bogus"),
        (["--frame", "12x"], None, "--frame"),
        (["--seconds", "0"], None, "--seconds"),
        (["--script", os.path.join(WORK, "absent.txt")], None, "absent.txt"),
        (["--assets", os.path.join(WORK, "no-such-assets")], None, "no-such-assets"),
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

else:
    expect(False, "unknown case " + CASE)

print("ok:", CASE)
