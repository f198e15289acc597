"""Buttons: a raised plate with a glyph; the pressed picture is the same plate pushed down and darker.

A plate is drawn inside its frame with room below for the raised edge, so normal and pressed pictures have
the same size and the glyph moves down by the edge's height when pressed.
"""

import style as st
from style import INK, LINE, Svg

import glyphs as gl

EDGE = 3.0  # height of the raised edge under a plate


def plate(s, w, h, colour, pressed, round_plate=False, r=None):
    inset = LINE / 2 + 0.3
    top = inset + (EDGE if pressed else 0)
    ph = h - 2 * inset - EDGE
    pw = w - 2 * inset
    face = st.dark(colour, 0.12) if pressed else colour
    rr = (min(pw, ph) / 2) if round_plate else (r if r is not None else min(st.RADIUS * min(pw, ph) / 36, ph / 2))
    if not pressed:
        s.rect(inset, inset + EDGE, pw, ph, fill=st.dark(colour, 0.35), r=rr, stroke=INK, width=LINE)
    s.rect(inset, top, pw, ph, fill=face, r=rr, stroke=INK, width=LINE)
    # light rim along the top of the face
    s.open(extra=s.clip_rect(inset + 1.5, top + 1.5, pw - 3, ph - 3, max(0.5, rr - 1.5)))
    s.rect(inset, top, pw, max(2.0, ph * 0.2), fill=st.light(face, 0.35), opacity=0.75)
    s.close()
    return w / 2, top + ph / 2, min(pw, ph)


def button(name, w, h, colour, glyph, pressed, round_plate=False, scale=0.62):
    s = Svg(w, h)
    cx, cy, side = plate(s, w, h, colour, pressed, round_plate)
    glyph(s, cx, cy, side * scale)
    return s


def tab(w, h, selected):
    s = Svg(w, h)
    inset = LINE / 2 + 0.3
    colour = st.BUTTON if selected else "#5a6070"
    s.rect(inset, inset, w - 2 * inset, h - 2 * inset, fill=st.dark(colour, 0.2), r=st.RADIUS, stroke=INK,
           width=LINE)
    s.rect(inset + 2.5, inset + 2.5, w - 2 * inset - 5, h - 2 * inset - 5, fill=colour, r=st.RADIUS - 2)
    if selected:
        s.rect(inset + 4, inset + 3.5, w - 2 * inset - 8, 3, fill=st.light(colour, 0.4), r=1.5)
    return s


def upgrade_plate(w, h, pressed):
    s = Svg(w, h)
    cx, cy, side = plate(s, w, h, st.BUTTON_GOOD, pressed)
    # small up chevrons at both ends tell "upgrade" even under the icon
    for x in (w * 0.14, w * 0.86):
        k = side * 0.22
        gl.stroke(s, [(x - k * 0.6, cy + k * 0.3), (x, cy - k * 0.35), (x + k * 0.6, cy + k * 0.3)], k * 1.4)
    return s


def offer_plate(w, h, pressed):
    """A plain green plate: the offer's caption or icon goes on it."""
    s = Svg(w, h)
    plate(s, w, h, st.BUTTON_GOOD, pressed)
    return s


def login(w, h, entering):
    s = Svg(w, h)
    cx, cy, side = plate(s, w, h, st.BUTTON_ALT, False, round_plate=True)
    gl.people(s, w * 0.3, cy, side * 0.7)
    gl.person_door(s, w * 0.68, cy, side * 0.66, entering)
    return s


def social(w, h, kind):
    s = Svg(w, h)
    colour = "#3b5fb0" if kind == "fb" else "#33a7e0"
    cx, cy, side = plate(s, w, h, colour, False)
    (gl.people if kind == "fb" else gl.bubble)(s, cx, cy, side * 0.64)
    return s


def pointer_arrow(w, h):
    """The yellow pointer of the menus, pointing left (the game mirrors it where it must point right)."""
    s = Svg(w, h)
    gl.arrow(s, w / 2, h / 2, min(w, h * 1.25) - 4, direction=-1, colour=st.YELLOW)
    return s


def big_play(w, h, pressed):
    s = Svg(w, h)
    cx, cy, side = plate(s, w, h, st.BUTTON_GOOD, pressed, round_plate=True)
    s.circle(cx, cy, side * 0.42, fill=None, stroke=st.light(st.BUTTON_GOOD, 0.3), width=2.5)
    gl.play(s, cx + side * 0.04, cy, side * 0.5)
    return s


def nav_arrow(w, h, pressed):
    s = Svg(w, h)
    cx, cy, side = plate(s, w, h, st.BUTTON_ALT, pressed)
    gl.chevron(s, cx, cy, side * 0.8, direction=1)
    return s


def draw(name, w, h, ctx):
    B = st.BUTTON
    table = {
        "pause_btn": lambda p: button(name, w, h, "#4a5060", gl.pause, p, round_plate=True, scale=0.55),
        "play_btn": lambda p: button(name, w, h, st.BUTTON_GOOD, gl.play, p, scale=0.55),
        "restart_btn": lambda p: button(name, w, h, B, gl.restart, p, scale=0.6),
        "exit_btn": lambda p: button(name, w, h, st.BUTTON_BAD, gl.home, p, scale=0.6),
        "menu_info": lambda p: button(name, w, h, st.BUTTON_ALT, gl.info, p, round_plate=True),
        "menu_ostrel": lambda p: button(name, w, h, st.TEAL, gl.ridge_mark, p, round_plate=True, scale=0.7),
        "menu_score": lambda p: button(name, w, h, st.PURPLE, gl.podium, p, round_plate=True),
        "menu_back": lambda p: button(name, w, h, st.BUTTON_ALT, lambda s, x, y, k: gl.arrow(s, x, y, k, -1), p,
                                      scale=0.8),
        "menu_shop": lambda p: button(name, w, h, st.BUTTON_GOOD, gl.cart, p, scale=0.66),
        "menu_achi": lambda p: button(name, w, h, B, gl.medal, p, scale=0.7),
        "menu_driver": lambda p: button(name, w, h, st.BUTTON_ALT, gl.helmet, p, scale=0.66),
        "menu_cancel": lambda p: button(name, w, h, st.BUTTON_BAD, gl.cross, p, round_plate=True, scale=0.6),
        "menu_accept": lambda p: button(name, w, h, st.BUTTON_GOOD, gl.check, p, round_plate=True, scale=0.6),
        "menu_play_big": lambda p: big_play(w, h, p),
        "menu_arrow": lambda p: nav_arrow(w, h, p),
        "menu_upgrade": lambda p: upgrade_plate(w, h, p),
        "menu_offer": lambda p: offer_plate(w, h, p),
    }
    stem = name[:-4]
    if stem == "menu_arrow":
        return pointer_arrow(w, h)
    for suffix, pressed in (("_clicked", True), ("_down", True), ("_up", False), ("", False)):
        if suffix and not stem.endswith(suffix):
            continue
        base = stem[:len(stem) - len(suffix)] if suffix else stem
        if base in table:
            return table[base](pressed)
    singles = {
        "fb": lambda: social(w, h, "fb"),
        "tt": lambda: social(w, h, "tt"),
        "login_btn": lambda: login(w, h, True),
        "logout_btn": lambda: login(w, h, False),
        "menu_sound_on": lambda: button(name, w, h, B, lambda s, x, y, k: gl.speaker(s, x, y, k, True), False,
                                        scale=0.7),
        "menu_sound_off": lambda: button(name, w, h, "#7a808e", lambda s, x, y, k: gl.speaker(s, x, y, k, False),
                                         False, scale=0.7),
        "share_btn": lambda: button(name, w, h, st.TEAL, gl.share, False, round_plate=True),
        "achi_tab": lambda: tab(w, h, False),
        "achi_tab_selected": lambda: tab(w, h, True),
    }
    if stem in singles:
        return singles[stem]()
    raise SystemExit("buttons.py: no drawing for %s" % name)
