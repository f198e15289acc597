"""The course of one chunk file: its ground profile, the bridges over its chasms and the places of its
pickups. Each landscape has a character that decides the mix of features; difficulty rises with the file
number and along the chunk."""

import math
import random

from terrain import Profile

CHUNK = 1000.0
JOIN_FLAT = 15.0        # every file starts and ends level, so chunks meet without a kink
START_FLAT = 50.0       # the first file gives the vehicle room to stand and start
LOWEST = -4.0           # the ground drawing fills down to -16 m: keep the road well above it
CHASM_FLOOR = -12.0
COIN_HEIGHT = 1.1       # centre height of a coin above the road: level with every chassis
CLOCK_HEIGHT = 1.3
STAR_HEIGHT = 1.3
COIN_SPACING = 1.6
ARC_COIN_STEP = 3        # every third place along a jump's arc holds a coin
TAKEOFF_SPEED = 11.0
JUMP_RUNOUT = 90.0      # metres after a ramp's lip a fully upgraded vehicle may come down
CLOCK_RUNOUT = 50.0     # metres after a lip where a fast driver is usually still in the air    # a level-0 jeep near its top speed, for placing coins and stars along jump arcs


class Course:
    def __init__(self, land, number):
        self.land = land
        self.number = number
        self.gravity = -land["gravity"]
        self.rng = random.Random(land["seed"] * 100 + number)
        joins = land["joins"]
        self.y_start = float(joins[number])
        self.y_end = float(joins[(number + 1) % len(joins)])
        self.profile = Profile(self.y_start)
        self.last_lip = -1e9
        self.lips = []
        self.bridges = []       # (x_a, x_b, deck_y)
        self.flights = []       # (x_from, x_to): where a good driver is in the air, no coin rows there
        self.arcs = []          # coin arcs: lists of (x, y)
        self.skill_spots = []   # (x, y) star places that need skill
        self.coins = []
        self.clocks = []
        self.stars = []
        self.build()

    # --- difficulty -----------------------------------------------------------------------------------
    def difficulty(self, x=None):
        """0 at the start of file 0, close to 1 at the end of file 4."""
        x = self.profile.x if x is None else x
        return (self.number + x / CHUNK) / 5.0

    def steepest(self):
        """The steepest hill slope in degrees the character allows at the current difficulty."""
        low, high = self.land["slopes"]
        return low + (high - low) * self.difficulty()

    def surface(self, x):
        for xa, xb, y in self.bridges:
            if xa <= x <= xb:
                return y
        return self.profile.height(x)

    def in_chasm(self, x, margin=0.0):
        return any(xa - margin <= x <= xb + margin for xa, xb, _ in self.bridges)

    def in_flight(self, x, margin=0.0):
        return any(a - margin <= x <= b + margin for a, b in self.flights)

    # --- features -------------------------------------------------------------------------------------
    def reserve(self, y):
        """Track needed to reach the end height at a gentle slope."""
        return max(40.0, 1.5 * abs(self.y_end - y) / math.tan(math.radians(20))) + JOIN_FLAT

    def fits(self, length, y_after):
        return self.profile.x + length + self.reserve(y_after) <= CHUNK

    def hills(self, count, wavelength, amplitude):
        p = self.profile
        base = p.y
        if not self.fits(count * wavelength, base):
            return False
        # from a crest to the next dip the ground falls 1.5 a over half a wavelength; a Hermite piece is
        # steepest in its middle at 1.5 times the mean slope
        amplitude = min(amplitude, math.tan(math.radians(self.steepest())) * wavelength / 4.5 / 1.3)
        for i in range(count):
            a = amplitude * (0.7 + 0.6 * self.rng.random())
            top = base + a
            dip = max(LOWEST, base - 0.5 * a)
            p.to(wavelength / 2, top, 0.0)
            self.skill_spots.append((p.x, top + STAR_HEIGHT + 0.4 + 1.5 * self.difficulty()))
            p.to(wavelength / 2, dip if i + 1 < count else base, 0.0)
        return True

    def climb(self, dh, max_deg):
        p = self.profile
        y = max(LOWEST, p.y + dh)
        length = max(10.0, 1.5 * abs(y - p.y) / math.tan(math.radians(max_deg)))
        if not self.fits(length + 8, y):
            return False
        p.to(length, y, 0.0)
        if y > p.knots[-2][1] + 8:
            self.skill_spots.append((p.x + 2, y + STAR_HEIGHT))
        p.flat(8)
        return True

    def kicker(self, height, lip_deg, landing):
        """A ramp that throws the vehicle into the air, and a long landing slope behind it."""
        p = self.profile
        base = p.y
        up = max(10.0, 2.2 * height / math.tan(math.radians(lip_deg)))
        if not self.fits(up + 3 + landing + 6, base):
            return False
        p.to(up, base + height, math.tan(math.radians(lip_deg)))
        lip_x, lip_y = p.x, p.y
        self.last_lip = lip_x
        self.lips.append(lip_x)
        p.to(3.0, base + height - 1.2, -0.9)
        p.to(landing, base, 0.0)
        p.flat(6)
        # the arc a driver near top speed flies, to hang coins and a star on
        angle = math.radians(lip_deg)
        vx, vy = TAKEOFF_SPEED * math.cos(angle), TAKEOFF_SPEED * math.sin(angle)
        arc = []
        t = 0.15
        while True:
            x = lip_x + vx * t
            y = lip_y + COIN_HEIGHT + vy * t - 0.5 * self.gravity * t * t
            if x >= p.x or y < self.profile.height(x) + COIN_HEIGHT + 0.3:
                break
            arc.append((x, y))
            t += COIN_SPACING / vx
        self.flights.append((lip_x, lip_x + vx * t))
        apex_t = vy / self.gravity
        apex = (lip_x + vx * apex_t, lip_y + COIN_HEIGHT + vy * vy / (2 * self.gravity))
        self.arcs.append([c for c in arc if abs(c[0] - apex[0]) > 1.5])
        self.skill_spots.append((apex[0], apex[1] + 0.6))
        return True

    def chasm(self, width):
        """A chasm with steep walls and a bridge of planks over it, level with the road."""
        p = self.profile
        deck = p.y
        depth = max(CHASM_FLOOR, deck - 9.0)
        # a fast driver flies far off a ramp: no chasm where he could come down
        if p.x - self.last_lip < JUMP_RUNOUT or not self.fits(8 + width + 8, deck):
            return False
        p.flat(8)
        xa = p.x
        p.to(1.6, depth, 0.0)
        p.to(width - 3.2, depth, 0.0)
        p.to(1.6, deck, 0.0)
        xb = p.x
        p.flat(8)
        self.bridges.append((xa, xb, deck))
        self.skill_spots.append(((xa + xb) / 2, deck + STAR_HEIGHT + 1.8))
        return True

    def crater(self, width, depth):
        p = self.profile
        base = p.y
        depth = min(depth, math.tan(math.radians(self.steepest())) * 0.35 * width / 1.5 / 1.3 - 1.5)
        bottom = max(LOWEST, base - depth)
        if not self.fits(width, base):
            return False
        p.to(width * 0.15, base + 1.5, 0.0)
        p.to(width * 0.35, bottom, 0.0)
        p.to(width * 0.35, base + 1.5, 0.0)
        self.skill_spots.append((p.x + 1, base + 1.5 + STAR_HEIGHT + 2.5))
        p.to(width * 0.15, base, 0.0)
        return True

    # --- the mix per character ------------------------------------------------------------------------
    def pick(self, weights):
        total = sum(w for _, w in weights)
        r = self.rng.random() * total
        for name, w in weights:
            r -= w
            if r <= 0:
                return name
        return weights[-1][0]

    def toward_end(self, size):
        """A height change of about size, leaning toward the end height."""
        p = self.profile
        left = max(1.0, CHUNK - p.x)
        lean = (self.y_end - p.y) / left * 300.0
        up = self.rng.random() < 0.5 + max(-0.4, min(0.4, lean / (2 * size + 1)))
        return size if up else -size

    def feature(self):
        d = self.difficulty()
        r = self.rng
        character = self.land["character"]
        if character == "rolling":
            kind = self.pick([("hills", 5), ("kicker", 1.5 + 3 * d), ("chasm", 0.8), ("climb", 1.5), ("flat", 0.7)])
            if kind == "hills":
                return self.hills(r.randint(2, 4), r.uniform(36, 70) - 10 * d, 2.0 + 7.0 * d)
            if kind == "kicker":
                return self.kicker(1.5 + 2.5 * d, 14 + 10 * d, 22 + 10 * d)
            if kind == "chasm":
                return self.chasm(8 + 10 * d)
            if kind == "climb":
                return self.climb(self.toward_end(r.uniform(3, 6 + 8 * d)), self.steepest())
        elif character == "city":
            kind = self.pick([("flat", 2.5), ("climb", 1.5), ("kicker", 2.5 + 2 * d), ("chasm", 2.5 + 2 * d),
                              ("hills", 0.7)])
            if kind == "climb":
                return self.climb(self.toward_end(r.uniform(1.5, 3 + 3 * d)), self.steepest())
            if kind == "kicker":
                return self.kicker(1.2 + 2.0 * d, 12 + 12 * d, 16 + 8 * d)
            if kind == "chasm":
                return self.chasm(10 + 16 * d)
            if kind == "hills":
                return self.hills(r.randint(1, 2), r.uniform(30, 45), 1.0 + 1.5 * d)
            return self.fits(20, self.profile.y) and (self.profile.flat(r.uniform(15, 40)) or True)
        elif character == "jumps":
            kind = self.pick([("kicker", 4), ("crater", 2.5), ("hills", 2), ("climb", 1), ("flat", 0.5)])
            if kind == "kicker":
                return self.kicker(3.0 + 5.0 * d, 18 + 12 * d, 45 + 40 * d)
            if kind == "crater":
                return self.crater(r.uniform(30, 55), 3 + 5 * d)
            if kind == "hills":
                return self.hills(r.randint(2, 3), r.uniform(50, 80), 3.0 + 5.0 * d)
            if kind == "climb":
                return self.climb(self.toward_end(r.uniform(4, 10)), self.steepest())
        elif character == "steep":
            kind = self.pick([("climb", 6), ("hills", 2), ("kicker", 0.8), ("chasm", 0.6 * d), ("flat", 0.6)])
            if kind == "climb":
                return self.climb(self.toward_end(r.uniform(8, 16 + 22 * d)), self.steepest())
            if kind == "hills":
                return self.hills(r.randint(1, 3), r.uniform(30, 50), 3.0 + 6.0 * d)
            if kind == "kicker":
                return self.kicker(2.0 + 2.0 * d, 16 + 8 * d, 25 + 10 * d)
            if kind == "chasm":
                return self.chasm(8 + 8 * d)
        return self.fits(15, self.profile.y) and (self.profile.flat(r.uniform(8, 25)) or True)

    def build(self):
        p = self.profile
        p.flat(START_FLAT if self.number == 0 else JOIN_FLAT)
        misses = 0
        while misses < 12:
            misses = 0 if self.feature() else misses + 1
        approach = CHUNK - JOIN_FLAT - p.x
        p.to(approach, self.y_end, 0.0)
        p.knots.append((CHUNK, self.y_end, 0.0))
        self.place_coins()

    # --- pickups --------------------------------------------------------------------------------------
    def place_coins(self):
        every = self.land["coin_rows_every"]
        x = (START_FLAT if self.number == 0 else JOIN_FLAT) + 10.0
        while x < CHUNK - 30:
            count = 4 + int(3 * self.difficulty(x))
            row = [x + i * COIN_SPACING for i in range(count)]
            if not any(self.in_flight(c, 2.0) for c in row):
                self.coins.extend((c, self.surface(c) + COIN_HEIGHT) for c in row)
            x += every * (0.8 + 0.4 * self.rng.random())
        # a jump pays its bonus already: a few coins mark the arc, not a row along it
        for arc in self.arcs:
            self.coins.extend(arc[1::ARC_COIN_STEP])

    def place_stars(self, first_number):
        spots = sorted(s for s in self.skill_spots if 20 < s[0] < CHUNK - 5
                       and all(abs(s[0] - c[0]) > 5 for c in self.clocks))
        if len(spots) > 20:
            step = len(spots) / 20.0
            spots = [spots[int(i * step)] for i in range(20)]
        gap = 6.0
        while len(spots) < 20:
            # fill with high crests: a hop is needed to reach them
            for k in range(40):
                if len(spots) >= 20:
                    break
                x = 60.0 + k * (CHUNK - 100.0) / 40
                best = max((self.surface(x + j), x + j) for j in range(0, 24, 2))
                if (not any(abs(best[1] - s[0]) < gap for s in spots) and not self.in_chasm(best[1], 2)
                        and all(abs(best[1] - c[0]) > 5 for c in self.clocks)):
                    spots.append((best[1], best[0] + STAR_HEIGHT + 1.6))
            gap /= 2
        spots.sort()
        self.stars = [(first_number + k, spots[k][0], spots[k][1]) for k in range(20)]

    def drop_coins_near(self, places, distance):
        self.coins = [c for c in self.coins
                      if all(math.hypot(c[0] - p[0], c[1] - p[1]) >= distance for p in places)]


def clock_allowed(course, local):
    """On the road where every driver passes: not over a chasm, nor where a fast one flies off a ramp."""
    return not (course.in_chasm(local, 3.0) or course.in_flight(local, 2.0)
                or any(lip - 12 <= local <= lip + CLOCK_RUNOUT for lip in course.lips)
                or local < 20 or local > CHUNK - 5)


def place_clocks(courses, spacing, gaps=None):
    """Clocks along the whole cycle of five files, so that the gap from file 4's last clock to file 0's first
    is no wider than the rest. The spacing grows with difficulty; a clock that would lie off the road moves
    to the nearest place on it, backwards if that keeps the gaps even, else forwards.

    gaps, if given, are the wanted gaps one by one (the first from the start of file 0), and what is left of
    the cycle after the last is the gap across the wrap: the widest, since the cycle repeats and a vehicle
    that covers it keeps its clock for good."""
    lo, hi = spacing
    total = CHUNK * len(courses)

    def allowed(x):
        n = int(x // CHUNK) % len(courses)
        return clock_allowed(courses[n], x - CHUNK * int(x // CHUNK))

    xs = []
    previous = lo * 0.75 - lo if gaps is None else 0.0
    while True:
        if gaps is None:
            step = lo + (hi - lo) * (max(previous, 0.0) / total)
        elif len(xs) < len(gaps):
            step = gaps[len(xs)]
        else:
            break
        want = previous + step
        if want > total - 40:
            break
        x = want
        while not allowed(x) and x > previous + 0.45 * step:
            x -= 1.0
        if not allowed(x):
            x = want
            while not allowed(x) and x < min(want + 0.25 * step, previous + 1.1 * hi - 1.0):
                x += 1.0
        xs.append(x)
        previous = x
    first = xs[0] + total
    if first - xs[-1] > hi:
        middle = (first + xs[-1]) / 2
        while not allowed(middle % total):
            middle -= 1.0
        xs.append(middle % total if middle >= total else middle)
    for x in sorted(xs):
        course = courses[int(x // CHUNK)]
        local = x - CHUNK * int(x // CHUNK)
        course.clocks.append((local, course.surface(local) + CLOCK_HEIGHT))
