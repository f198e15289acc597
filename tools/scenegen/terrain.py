"""Ground profiles: a height curve through knots (x, y, slope) joined by cubic Hermite pieces, so height and
slope are continuous everywhere, sampled finely and thinned where the ground is straight."""

import bisect
import math


class Profile:
    def __init__(self, y0, slope0=0.0):
        self.knots = [(0.0, y0, slope0)]

    @property
    def x(self):
        return self.knots[-1][0]

    @property
    def y(self):
        return self.knots[-1][1]

    def to(self, dx, y, slope=0.0):
        """Adds a knot dx further on at height y with the given slope."""
        assert dx > 0.2, dx
        self.knots.append((self.x + dx, y, slope))

    def flat(self, dx):
        self.to(dx, self.y, 0.0)

    def _piece(self, x):
        xs = [k[0] for k in self.knots]
        i = max(0, min(len(self.knots) - 2, bisect.bisect_right(xs, x) - 1))
        return self.knots[i], self.knots[i + 1]

    def height(self, x):
        (x0, y0, m0), (x1, y1, m1) = self._piece(x)
        h = x1 - x0
        t = (x - x0) / h
        t2, t3 = t * t, t * t * t
        return ((2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * h * m0 + (-2 * t3 + 3 * t2) * y1
                + (t3 - t2) * h * m1)

    def slope(self, x, dx=0.01):
        return (self.height(x + dx) - self.height(x - dx)) / (2 * dx)

    def max_slope_angle(self, x0, x1, step=0.25):
        worst = 0.0
        x = x0
        while x < x1:
            worst = max(worst, abs(math.degrees(math.atan((self.height(x + step) - self.height(x)) / step))))
            x += step
        return worst

    def sample(self, fine=0.25, max_segment=2.0, max_turn_deg=2.5, keep=()):
        """Points left to right: every knot and every x in keep, and in between a point whenever the
        ground has turned by max_turn_deg or max_segment metres have passed since the last one."""
        end = self.x
        must = sorted(set([k[0] for k in self.knots] + list(keep)))
        xs = []
        x = 0.0
        while x < end - 1e-9:
            xs.append(x)
            x = round(x + fine, 6)
        must = sorted(set(round(v, 6) for v in must))
        # grid points crowding a knot would make a degenerate segment
        xs = [v for v in xs if min(abs(v - m) for m in must[max(0, bisect.bisect_left(must, v) - 1):
                                                          bisect.bisect_left(must, v) + 1]) > 0.05]
        grid = sorted(set([round(v, 6) for v in xs] + must))
        mustset = set(round(v, 6) for v in must)
        points = [(grid[0], self.height(grid[0]))]
        start_dir = None
        for i in range(1, len(grid)):
            gx = grid[i]
            gy = self.height(gx)
            px, py = points[-1]
            if start_dir is None:
                start_dir = math.atan2(gy - py, gx - px)
            emit = gx in mustset or i == len(grid) - 1
            if not emit:
                nx = grid[i + 1]
                ny = self.height(nx)
                if nx - px > max_segment + 1e-9:
                    emit = True
                elif abs(math.degrees(math.atan2(ny - py, nx - px) - start_dir)) >= max_turn_deg:
                    emit = True
            if emit:
                points.append((gx, gy))
                start_dir = None
        return self._split_long(points, max_segment)

    def _split_long(self, points, max_segment):
        """Steep walls: halve every segment longer than max_segment."""
        out = [points[0]]
        for q in points[1:]:
            stack = [q]
            while stack:
                p = out[-1]
                r = stack[-1]
                if math.hypot(r[0] - p[0], r[1] - p[1]) > max_segment and r[0] - p[0] > 0.02:
                    mx = round((p[0] + r[0]) / 2, 6)
                    stack.append((mx, self.height(mx)))
                else:
                    out.append(stack.pop())
        return out
