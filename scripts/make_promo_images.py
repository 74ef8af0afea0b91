#!/usr/bin/env python3
"""Draws the cross-promotion pictures of our own sister games.

  assets/textures/promo/*.png          the built-in images of the banner slots
                                       (icon, small, large, four each) and of
                                       the five interstitials
  assets/promo/preview/*.png           sample creatives for scripts/preview-ads.sh:
                                       the same games in a "NEW" season look, so
                                       a downloaded creative is easy to tell from
                                       the built-in one

Everything is drawn here from plain shapes and a small pixel font; no picture
comes from anywhere else. Pure Python (zlib), no imaging library needed.
The output is committed; run this again after a change:
  python3 scripts/make_promo_images.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILT_IN = os.path.join(ROOT, "assets", "textures", "promo")
PREVIEW = os.path.join(ROOT, "assets", "promo", "preview")

# ---------------------------------------------------------------- pixel font
# 5 x 7 glyphs, one string of five bits per row.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10011 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "11111 00100 00100 00100 00100 00100 11111", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10011 10101 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00110 01000 10000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "!": "00100 00100 00100 00100 00100 00000 00100", "-": "00000 00000 00000 01110 00000 00000 00000",
    ".": "00000 00000 00000 00000 00000 00000 00100", " ": "00000 00000 00000 00000 00000 00000 00000",
    "&": "01100 10010 10100 01000 10101 10010 01101", "'": "00100 00100 00000 00000 00000 00000 00000",
}


def hexc(s):
    return tuple(int(s[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Picture:
    """An RGB picture, rows top to bottom, drawn with filled shapes."""

    def __init__(self, w, h, color=(0, 0, 0)):
        self.w, self.h = w, h
        self.rows = [bytearray(bytes(color) * w) for _ in range(h)]
        self.clip = (0, 0, w, h)

    def span(self, y, x0, x1, c):
        cx0, cy0, cx1, cy1 = self.clip
        if y < cy0 or y >= cy1:
            return
        x0, x1 = max(cx0, int(round(x0))), min(cx1, int(round(x1)))
        if x1 > x0:
            self.rows[y][x0 * 3:x1 * 3] = bytes(c) * (x1 - x0)

    def rect(self, x, y, w, h, c):
        for yy in range(max(0, int(y)), min(self.h, int(y + h))):
            self.span(yy, x, x + w, c)

    def paint(self, scene, x, y, w, h, pal):
        """Runs a scene painter clipped to its box."""
        self.clip = (int(x), int(y), int(x + w), int(y + h))
        scene(self, x, y, w, h, pal)
        self.clip = (0, 0, self.w, self.h)

    def vgradient(self, x, y, w, h, top, bottom):
        for i in range(int(h)):
            self.span(int(y) + i, x, x + w, mix(top, bottom, i / max(1, h - 1)))

    def circle(self, cx, cy, r, c):
        for yy in range(int(cy - r), int(cy + r) + 1):
            d = r * r - (yy + 0.5 - cy) ** 2
            if d > 0:
                s = math.sqrt(d)
                self.span(yy, cx - s, cx + s, c)

    def rounded(self, x, y, w, h, r, c):
        r = min(r, w / 2, h / 2)
        for yy in range(int(y), int(y + h)):
            dy = max(y + r - (yy + 0.5), (yy + 0.5) - (y + h - r), 0)
            inset = r - math.sqrt(max(0.0, r * r - dy * dy)) if dy > 0 else 0
            self.span(yy, x + inset, x + w - inset, c)

    def polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for yy in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            fy = yy + 0.5
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= fy < y1) or (y1 <= fy < y0):
                    xs.append(x0 + (fy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                self.span(yy, xs[i], xs[i + 1], c)

    def text(self, s, cx, y, scale, c, shadow=None):
        """Centred on cx, top edge at y; one glyph cell is 6 x 8 units."""
        width = len(s) * 6 * scale - scale
        x = cx - width / 2
        if shadow:
            self.text(s, cx + scale * 0.6, y + scale * 0.6, scale, shadow)
        for ch in s:
            rows = FONT.get(ch.upper(), FONT[" "]).split()
            for r, bits in enumerate(rows):
                for k, b in enumerate(bits):
                    if b == "1":
                        self.rect(x + k * scale, y + r * scale, scale, scale, c)
            x += 6 * scale

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(r) for r in self.rows)

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


# ---------------------------------------------------------------- the games
# Each sister game: its name, palette and a scene painter that draws its
# picture into a box (x, y, w, h) of a Picture.

def dunes(p, x, y, w, h, pal):
    p.vgradient(x, y, w, h * 0.62, pal["sky"], pal["horizon"])
    p.circle(x + w * 0.78, y + h * 0.30, h * 0.12, pal["sun"])
    for k, (off, amp, c) in enumerate([(0.55, 0.08, pal["far"]), (0.66, 0.10, pal["mid"]), (0.78, 0.07, pal["near"])]):
        pts = [(x, y + h)]
        for i in range(41):
            t = i / 40
            pts.append((x + w * t, y + h * (off - amp * math.sin(t * math.pi * (2 + k) + k))))
        pts.append((x + w, y + h))
        p.polygon(pts, c)
    # the buggy: body, roll cage, two fat wheels
    bx, by, s = x + w * 0.30, y + h * 0.70, h * 0.16
    p.polygon([(bx - s * 1.6, by), (bx + s * 1.7, by), (bx + s * 1.2, by - s * 0.7), (bx - s * 1.1, by - s * 0.7)],
              pal["car"])
    p.rect(bx - s * 0.6, by - s * 1.3, s * 0.14, s * 0.65, pal["dark"])
    p.rect(bx + s * 0.5, by - s * 1.3, s * 0.14, s * 0.65, pal["dark"])
    p.rect(bx - s * 0.6, by - s * 1.35, s * 1.24, s * 0.14, pal["dark"])
    for wx in (bx - s * 1.05, bx + s * 1.1):
        p.circle(wx, by + s * 0.1, s * 0.55, pal["dark"])
        p.circle(wx, by + s * 0.1, s * 0.22, pal["rim"])


def harbor(p, x, y, w, h, pal):
    p.vgradient(x, y, w, h * 0.55, pal["sky"], pal["horizon"])
    p.vgradient(x, y + h * 0.55, w, h * 0.45 + 1, pal["far"], pal["near"])
    for i in range(7):  # waves
        wy = y + h * (0.62 + i * 0.055)
        for j in range(9):
            wx = x + w * ((j + (i % 2) * 0.5) / 8)
            p.rect(wx, wy, w * 0.05, max(2, h * 0.008), pal["mid"])
    p.circle(x + w * 0.2, y + h * 0.22, h * 0.09, pal["sun"])
    # the tug: hull, cabin, funnel with a band
    bx, by, s = x + w * 0.56, y + h * 0.66, h * 0.14
    p.polygon([(bx - s * 2.2, by - s * 0.5), (bx + s * 2.4, by - s * 0.5), (bx + s * 1.8, by + s * 0.35),
               (bx - s * 1.9, by + s * 0.35)], pal["car"])
    p.rect(bx - s * 1.0, by - s * 1.4, s * 1.7, s * 0.9, pal["rim"])
    for k in range(3):
        p.rect(bx - s * 0.8 + k * s * 0.52, by - s * 1.2, s * 0.32, s * 0.3, pal["dark"])
    p.rect(bx + s * 0.9, by - s * 2.1, s * 0.45, s * 1.6, pal["dark"])
    p.rect(bx + s * 0.9, by - s * 1.8, s * 0.45, s * 0.22, pal["car"])


def snow(p, x, y, w, h, pal):
    p.vgradient(x, y, w, h * 0.6, pal["sky"], pal["horizon"])
    for i, (cx, pw, ph) in enumerate([(0.18, 0.45, 0.38), (0.55, 0.55, 0.46), (0.88, 0.4, 0.32)]):
        px, base = x + w * cx, y + h * 0.62
        p.polygon([(px - w * pw / 2, base), (px, base - h * ph), (px + w * pw / 2, base)], pal["far"])
        p.polygon([(px - w * pw * 0.12, base - h * ph * 0.76), (px, base - h * ph),
                   (px + w * pw * 0.12, base - h * ph * 0.76)], pal["sun"])
    p.rect(x, y + h * 0.62, w, h * 0.38 + 1, pal["near"])
    p.rect(x, y + h * 0.74, w, h * 0.1, pal["mid"])  # the cleared road
    # the plow truck: blade, cab, box, wheels
    bx, by, s = x + w * 0.42, y + h * 0.80, h * 0.13
    p.polygon([(bx - s * 2.6, by + s * 0.2), (bx - s * 1.9, by - s * 0.9), (bx - s * 1.7, by - s * 0.9),
               (bx - s * 1.7, by + s * 0.2)], pal["rim"])
    p.rect(bx - s * 1.6, by - s * 1.5, s * 1.2, s * 1.3, pal["car"])
    p.rect(bx - s * 1.45, by - s * 1.35, s * 0.8, s * 0.5, pal["horizon"])
    p.rect(bx - s * 0.4, by - s * 1.1, s * 2.3, s * 0.9, pal["car"])
    p.rect(bx - s * 1.2, by - s * 1.75, s * 0.5, s * 0.25, pal["sun"])
    for wx in (bx - s * 1.0, bx + s * 0.4, bx + s * 1.4):
        p.circle(wx, by, s * 0.38, pal["dark"])


def skies(p, x, y, w, h, pal):
    p.vgradient(x, y, w, h, pal["sky"], pal["horizon"])
    for cx, cy, r in [(0.15, 0.3, 0.07), (0.22, 0.32, 0.09), (0.3, 0.3, 0.06), (0.7, 0.62, 0.08), (0.78, 0.6, 0.1),
                      (0.86, 0.63, 0.07)]:
        p.circle(x + w * cx, y + h * cy, h * r, pal["sun"])
    p.rect(x, y + h * 0.88, w, h * 0.12 + 1, pal["near"])
    # the cargo plane: fuselage, wings, tail
    bx, by, s = x + w * 0.52, y + h * 0.45, h * 0.1
    p.rounded(bx - s * 3.2, by - s * 0.55, s * 6.4, s * 1.1, s * 0.55, pal["car"])
    p.polygon([(bx - s * 0.6, by), (bx + s * 0.6, by), (bx - s * 0.4, by + s * 2.6), (bx - s * 1.2, by + s * 2.6)],
              pal["rim"])
    p.polygon([(bx - s * 0.2, by - s * 0.3), (bx + s * 0.8, by - s * 0.3), (bx - s * 0.6, by - s * 2.2),
               (bx - s * 1.1, by - s * 2.2)], pal["rim"])
    p.polygon([(bx - s * 3.0, by - s * 0.4), (bx - s * 2.4, by - s * 0.4), (bx - s * 3.1, by - s * 1.8),
               (bx - s * 3.5, by - s * 1.8)], pal["dark"])
    for k in range(5):
        p.circle(bx + s * (1.6 - k * 0.7), by - s * 0.1, s * 0.16, pal["horizon"])


def fields(p, x, y, w, h, pal):
    p.vgradient(x, y, w, h * 0.5, pal["sky"], pal["horizon"])
    p.circle(x + w * 0.82, y + h * 0.2, h * 0.1, pal["sun"])
    bands = 8
    for i in range(bands):  # striped fields towards the horizon
        y0 = y + h * (0.5 + 0.5 * (i / bands) ** 1.4)
        y1 = y + h * (0.5 + 0.5 * ((i + 1) / bands) ** 1.4)
        p.rect(x, y0, w, y1 - y0 + 1, pal["far"] if i % 2 else pal["mid"])
    # the tractor: body, cab, big rear wheel, small front wheel
    bx, by, s = x + w * 0.4, y + h * 0.82, h * 0.14
    p.rect(bx - s * 0.4, by - s * 1.0, s * 2.2, s * 0.75, pal["car"])
    p.rect(bx - s * 0.4, by - s * 2.0, s * 1.0, s * 1.05, pal["car"])
    p.rect(bx - s * 0.28, by - s * 1.85, s * 0.75, s * 0.5, pal["horizon"])
    p.rect(bx + s * 1.3, by - s * 1.6, s * 0.15, s * 0.6, pal["dark"])
    p.circle(bx, by, s * 0.8, pal["dark"])
    p.circle(bx, by, s * 0.35, pal["rim"])
    p.circle(bx + s * 1.6, by + s * 0.3, s * 0.45, pal["dark"])
    p.circle(bx + s * 1.6, by + s * 0.3, s * 0.2, pal["rim"])


def palette(**kw):
    return {k: hexc(v) for k, v in kw.items()}


GAMES = {
    "dune": ("DUNE BUGGY RALLY", dunes,
             palette(sky="#3f7fd6", horizon="#f7d79a", sun="#fff2b0", far="#e9b56a", mid="#dc9a4c", near="#c97d36",
                     car="#e6392f", dark="#2b2b33", rim="#d9d9e0", accent="#ffcf3a", ink="#3a1d0a")),
    "harbor": ("HARBOR TUG BOSS", harbor,
               palette(sky="#6bb6ef", horizon="#d8efff", sun="#fff6c8", far="#2c7fb8", mid="#8fd0f2", near="#174f80",
                       car="#d8432f", dark="#24303c", rim="#f4f1e8", accent="#ffd23f", ink="#0d2a44")),
    "snow": ("SNOW PLOW HERO", snow,
             palette(sky="#2f4f8f", horizon="#a8c8ef", sun="#ffffff", far="#6f88b8", mid="#8b97a8", near="#eef4fb",
                     car="#f28c1e", dark="#20252e", rim="#c8ccd4", accent="#7fe0ff", ink="#0f1b33")),
    "sky": ("SKY CARGO PILOT", skies,
            palette(sky="#1e6ad0", horizon="#9fd4ff", sun="#ffffff", far="#5aa0e8", mid="#7bb9f0", near="#3f8f4a",
                    car="#f2f2f2", dark="#404a5c", rim="#ffb52e", accent="#ff6b3d", ink="#0a2a55")),
    "tractor": ("TRACTOR VALLEY", fields,
                palette(sky="#58a8e8", horizon="#e9f6d0", sun="#fff3a0", far="#7cbf4a", mid="#a7d35a", near="#5c9a36",
                        car="#2e9a3e", dark="#2a2a2a", rim="#f2c230", accent="#ffffff", ink="#173d12")),
}

# Slot number (1..4) of the banner slots -> game; interstitial moment -> game.
SLOT_GAMES = ["dune", "harbor", "snow", "sky"]
INTER_GAMES = {"loading": "sky", "fail": "dune", "pause": "harbor", "complete": "tractor", "exit": "snow"}


def badge(p, x, y, w, h, caption, fill, ink):
    p.rounded(x, y, w, h, h / 2, fill)
    scale = max(1, int(h * 0.55 / 7))
    p.text(caption, x + w / 2, y + (h - 7 * scale) / 2, scale, ink)


def draw(kind, game, fresh=False):
    """One picture; `fresh` draws the season look of the sample creatives."""
    title, scene, pal = GAMES[game]
    if fresh:  # a night-time season: darker sky, a bright ribbon
        pal = dict(pal, sky=mix(pal["sky"], (10, 10, 40), 0.7), horizon=mix(pal["horizon"], (120, 60, 160), 0.5))
    white, shadow = (255, 255, 255), mix(pal["ink"], (0, 0, 0), 0.4)
    if kind == "icon":
        p = Picture(256, 256, pal["ink"])
        p.paint(scene, 0, 0, 256, 256, pal)
        p.rect(0, 196, 256, 60, pal["ink"])
        p.text(title.split()[0], 128, 208, 5, white)
        if fresh:
            badge(p, 8, 8, 104, 36, "NEW", pal["accent"], pal["ink"])
    elif kind == "small":
        p = Picture(640, 100, pal["ink"])
        p.paint(scene, 0, 0, 200, 100, pal)
        p.text(title, 420, 22, 4, white, shadow)
        badge(p, 340, 62, 160, 28, "NEW SEASON" if fresh else "PLAY FREE", pal["accent"], pal["ink"])
    elif kind == "large":
        p = Picture(600, 500, pal["ink"])
        p.paint(scene, 0, 0, 600, 380, pal)
        p.text(title, 300, 398, 6, white, shadow)
        badge(p, 170, 448, 260, 40, "NEW SEASON" if fresh else "PLAY FREE", pal["accent"], pal["ink"])
    else:  # interstitial, 16:9
        p = Picture(1280, 720, pal["ink"])
        p.paint(scene, 0, 0, 1280, 540, pal)
        p.rect(0, 540, 1280, 180, mix(pal["ink"], (0, 0, 0), 0.2))
        p.text(title, 640, 566, 10, white, shadow)
        badge(p, 440, 650, 400, 50, "NEW SEASON - PLAY NOW" if fresh else "TAP TO PLAY FREE", pal["accent"],
              pal["ink"])
    return p


def main():
    for n, game in enumerate(SLOT_GAMES, start=1):
        for kind in ("icon", "small", "large"):
            draw(kind, game).save(os.path.join(BUILT_IN, "%s_%d.png" % (kind, n)))
            draw(kind, game, fresh=True).save(os.path.join(PREVIEW, "%s_%d.png" % (kind, n)))
    for moment, game in INTER_GAMES.items():
        draw("inter", game).save(os.path.join(BUILT_IN, "inter_%s.png" % moment))
        draw("inter", game, fresh=True).save(os.path.join(PREVIEW, "inter_%s.png" % moment))


if __name__ == "__main__":
    main()
