#!/usr/bin/env python3
"""Draw the tabdock application icon and write it as a Windows .ico file.

The picture is a light page with a row of tabs along its top: the front
tab is red and carries a small close cross, the ones behind it are
blue-grey, and a red rule under the tabs joins the front tab to the page.

Every size is drawn from shapes laid out for that size, never scaled from
another image.  16 and 24 pixels use whole-pixel edges and fewer details
so they stay crisp; the larger sizes add a label, text lines and a
smoother cross.  Edges are anti-aliased by 8x8 supersampling of the
pixels that straddle a shape's outline.

Regenerate after changing this script (standard library only; the output
is byte-for-byte the same on every run):

    python3 resources/icon/draw_icon.py            # writes tabdock.ico here
    python3 resources/icon/draw_icon.py --out X.ico

Check the result by eye, e.g.:
    convert resources/icon/tabdock.ico /tmp/icon-%d.png
"""

import argparse
import math
import os
import struct
import zlib

SIZES = (256, 48, 32, 24, 16)
SUBSAMPLES = 8

# Colours as (r, g, b, a), 0-255.
RED = (218, 54, 62, 255)
RED_LIGHT = (255, 255, 255, 150)
SLATE = (60, 76, 94, 255)
PAGE = (248, 250, 252, 255)
TAB_BACK_1 = (120, 140, 162, 255)
TAB_BACK_2 = (164, 180, 198, 255)
TEXT_LINE = (200, 210, 222, 255)
WHITE = (255, 255, 255, 255)


# ---------------------------------------------------------------------------
# Shapes as signed distance functions (negative inside), in pixel units with
# the origin at the top-left corner of the image.

class RoundRect:
    """Axis-aligned rectangle; radii given per corner (tl, tr, br, bl)."""

    def __init__(self, x0, y0, x1, y1, radii=0.0):
        if not isinstance(radii, tuple):
            radii = (radii,) * 4
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1
        self.cx, self.cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        self.hw, self.hh = (x1 - x0) / 2.0, (y1 - y0) / 2.0
        self.radii = radii

    def bounds(self):
        return self.x0, self.y0, self.x1, self.y1

    def sdf(self, x, y):
        px, py = x - self.cx, y - self.cy
        tl, tr, br, bl = self.radii
        if py < 0:
            r = tl if px < 0 else tr
        else:
            r = bl if px < 0 else br
        qx = abs(px) - self.hw + r
        qy = abs(py) - self.hh + r
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r


class Capsule:
    """A line segment with round ends, `width` thick."""

    def __init__(self, ax, ay, bx, by, width):
        self.ax, self.ay, self.bx, self.by = ax, ay, bx, by
        self.r = width / 2.0
        self.dx, self.dy = bx - ax, by - ay
        self.len2 = self.dx * self.dx + self.dy * self.dy

    def bounds(self):
        r = self.r
        return (min(self.ax, self.bx) - r, min(self.ay, self.by) - r,
                max(self.ax, self.bx) + r, max(self.ay, self.by) + r)

    def sdf(self, x, y):
        px, py = x - self.ax, y - self.ay
        t = (px * self.dx + py * self.dy) / self.len2
        t = min(max(t, 0.0), 1.0)
        return math.hypot(px - t * self.dx, py - t * self.dy) - self.r


# ---------------------------------------------------------------------------
# Raster

class Canvas:
    """Premultiplied RGBA floats in 0..1, painted with the `over` operator."""

    def __init__(self, size):
        self.size = size
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def fill(self, shape, colour):
        r, g, b, a = (c / 255.0 for c in colour)
        x0, y0, x1, y1 = shape.bounds()
        n = self.size
        ix0, iy0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        ix1, iy1 = min(n, int(math.ceil(x1))), min(n, int(math.ceil(y1)))
        step = 1.0 / SUBSAMPLES
        offsets = [(i + 0.5) * step for i in range(SUBSAMPLES)]
        total = float(SUBSAMPLES * SUBSAMPLES)
        # A pixel whose centre is further than half its diagonal from the
        # outline is wholly inside or outside; only the rest is sampled.
        margin = 0.7072
        for iy in range(iy0, iy1):
            for ix in range(ix0, ix1):
                d = shape.sdf(ix + 0.5, iy + 0.5)
                if d >= margin:
                    continue
                if d <= -margin:
                    cov = 1.0
                else:
                    hits = 0
                    for oy in offsets:
                        for ox in offsets:
                            if shape.sdf(ix + ox, iy + oy) < 0.0:
                                hits += 1
                    if not hits:
                        continue
                    cov = hits / total
                k = cov * a
                p = self.px[iy * n + ix]
                keep = 1.0 - k
                p[0] = r * k + p[0] * keep
                p[1] = g * k + p[1] * keep
                p[2] = b * k + p[2] * keep
                p[3] = k + p[3] * keep

    def rgba_rows(self):
        """Top-down rows of straight (non-premultiplied) 8-bit RGBA."""
        n = self.size
        rows = []
        for y in range(n):
            row = bytearray()
            for x in range(n):
                r, g, b, a = self.px[y * n + x]
                if a <= 0.0:
                    row += b"\0\0\0\0"
                    continue
                row += bytes((_byte(r / a), _byte(g / a), _byte(b / a),
                              _byte(a)))
            rows.append(bytes(row))
        return rows


def _byte(v):
    return max(0, min(255, int(v * 255.0 + 0.5)))


# ---------------------------------------------------------------------------
# Layout.  Coordinates are pixels at the target size.  Small sizes are laid
# out by hand on whole pixels; the large ones add detail.

LAYOUTS = {
    16: dict(left=1, right=15, top=1, join=5, bottom=15, rule=1, border=1,
             body_radius=1, tab_radius=1, back_drop=1,
             front=(1, 8), back=[(9, 15)],
             cross=None, label=None, lines=[]),
    24: dict(left=2, right=22, top=2, join=8, bottom=22, rule=1, border=1,
             body_radius=1.5, tab_radius=1.5, back_drop=1,
             front=(2, 12), back=[(13, 17), (18, 22)],
             cross=("pixels", 6, 4, 3), label=None,
             lines=[(5, 16, 12, 1), (5, 19, 15, 1), (5, 14, 18, 1)]),
    32: dict(left=2, right=30, top=3, join=11, bottom=29, rule=2, border=1,
             body_radius=2.5, tab_radius=2, back_drop=2,
             front=(2, 16), back=[(17, 23), (24, 30)],
             cross=("pixels", 9, 5, 5), label=None,
             lines=[(6, 20, 16, 2), (6, 25, 20, 2), (6, 17, 24, 2)]),
    48: dict(left=3, right=45, top=5, join=16, bottom=44, rule=3, border=2,
             body_radius=4, tab_radius=3, back_drop=2,
             front=(3, 24), back=[(25, 35), (36, 45)],
             cross=("vector", 19.5, 10.5, 2.5, 1.75), label=(7, 14, 10.5, 1),
             lines=[(9, 30, 24, 2), (9, 37, 29, 2), (9, 26, 34, 2)]),
    256: dict(left=16, right=240, top=28, join=84, bottom=228, rule=16,
              border=8, body_radius=24, tab_radius=16, back_drop=12,
              front=(16, 120), back=[(126, 182), (188, 240)],
              cross=("vector", 101, 56, 8, 7), label=(34, 82, 56, 6),
              lines=[(44, 164, 124, 10), (44, 204, 150, 10),
                     (44, 140, 176, 10), (44, 184, 202, 10)]),
}


def draw(size):
    lay = LAYOUTS[size]
    c = Canvas(size)
    left, right = lay["left"], lay["right"]
    top, join, bottom = lay["top"], lay["join"], lay["bottom"]
    rt, rb, bw = lay["tab_radius"], lay["body_radius"], lay["border"]

    # Tabs behind the front one: grey, a little lower, reaching down under
    # the page so no seam shows where they meet it.
    for (x0, x1), colour in zip(lay["back"], (TAB_BACK_1, TAB_BACK_2)):
        c.fill(RoundRect(x0, top + lay["back_drop"], x1, join + 1,
                         (rt, rt, 0, 0)), colour)

    # The page: dark outline, light inside, square top corners (the tabs
    # and the rule cover them).
    c.fill(RoundRect(left, join, right, bottom, (0, 0, rb, rb)), SLATE)
    inner_r = max(rb - bw, 0)
    c.fill(RoundRect(left + bw, join, right - bw, bottom - bw,
                     (0, 0, inner_r, inner_r)), PAGE)

    # Red rule under the tab row, and the front tab standing on it.
    c.fill(RoundRect(left, join, right, join + lay["rule"]), RED)
    fx0, fx1 = lay["front"]
    c.fill(RoundRect(fx0, top, fx1, join + lay["rule"], (rt, rt, 0, 0)), RED)

    if lay["label"]:
        x0, x1, cy, h = lay["label"]
        c.fill(RoundRect(x0, cy - h / 2.0, x1, cy + h / 2.0, h / 2.0),
               RED_LIGHT)

    cross = lay["cross"]
    if cross and cross[0] == "pixels":
        # An n x n cross of single pixels: crisp where a stroked one blurs.
        _, x, y, n = cross
        for i in range(n):
            c.fill(RoundRect(x + i, y + i, x + i + 1, y + i + 1), WHITE)
            if 2 * i != n - 1:
                c.fill(RoundRect(x + n - 1 - i, y + i, x + n - i, y + i + 1),
                       WHITE)
    elif cross:
        _, cx, cy, half, width = cross
        c.fill(Capsule(cx - half, cy - half, cx + half, cy + half, width),
               WHITE)
        c.fill(Capsule(cx - half, cy + half, cx + half, cy - half, width),
               WHITE)

    for x0, x1, y, h in lay["lines"]:
        c.fill(RoundRect(x0, y, x1, y + h, min(h / 2.0, 5)), TEXT_LINE)
    return c.rgba_rows()


# ---------------------------------------------------------------------------
# Encoders

def png_bytes(rows):
    size = len(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(
            ">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x01" + _sub_filter(row) for row in rows)
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _sub_filter(row):
    out = bytearray(row)
    for i in range(len(row) - 1, 3, -1):
        out[i] = (row[i] - row[i - 4]) & 0xFF
    return bytes(out)


def dib_bytes(rows):
    """32-bit icon image: BITMAPINFOHEADER, bottom-up BGRA, then AND mask."""
    size = len(rows)
    colour = bytearray()
    for row in reversed(rows):
        for x in range(size):
            r, g, b, a = row[4 * x:4 * x + 4]
            colour += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x in range(size):
            if row[4 * x + 3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def ico_bytes(images):
    """images: list of (size, encoded image bytes) in directory order."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = len(head) + 16 * len(images)
    entries, blobs = b"", b""
    for size, data in images:
        dim = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32,
                               len(data), offset)
        blobs += data
        offset += len(data)
    return head + entries + blobs


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "tabdock.ico"))
    args = ap.parse_args()
    images = []
    for size in SIZES:
        rows = draw(size)
        images.append((size, png_bytes(rows) if size >= 256
                       else dib_bytes(rows)))
    with open(args.out, "wb") as f:
        f.write(ico_bytes(images))


if __name__ == "__main__":
    main()
