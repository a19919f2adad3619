#!/usr/bin/env python3
"""Makes the keypad's embedded media: the two click sounds and the four key icons, each icon
at every scale the keypad supports (icons/<name>_<pixels>.bmp).

The committed files are what ships; this script exists so they can be made again (or
changed) on purpose. It needs Python 3 with Pillow (Debian: python3-pil). Its output is
deterministic, so running it again without changes leaves the files byte for byte as they
are.

    python3 resources/make_resources.py [output folder]
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

from PIL import Image, ImageDraw


# --- Sounds ----------------------------------------------------------------------------------

def click_samples(count, rate, pitch, decay_ms, noise_ms, level, seed):
    """A short percussive click: a noise transient over a fast-decaying tone.

    The tone gives the click its pitch (a command key sounds lower than a character key);
    the noise burst gives it the sharp attack of a mechanical key. The tail decays to
    silence well before the end, so the sound stops without a pop.
    """
    rng = random.Random(seed)
    samples = []
    attack = max(1, int(rate * 0.0006))  # 0.6 ms ramp: no step at the very first sample
    for i in range(count):
        t = i / rate
        envelope = math.exp(-t * 1000.0 / decay_ms)
        if i < attack:
            envelope *= i / attack
        tone = math.sin(2 * math.pi * pitch * t) + 0.35 * math.sin(2 * math.pi * pitch * 2.7 * t)
        noise_envelope = math.exp(-t * 1000.0 / noise_ms)
        noise = rng.uniform(-1.0, 1.0) * noise_envelope
        value = level * (0.7 * tone * envelope + 0.5 * noise) / 1.35
        # A short fade over the last 5 % so that the last sample is exactly zero.
        tail = count - i
        fade = min(1.0, tail / (count * 0.05))
        samples.append(int(round(max(-1.0, min(1.0, value * fade)) * 32767)))
    samples[-1] = 0
    return samples


def write_wave(path, rate, channels, frames):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        data = b"".join(struct.pack("<" + "h" * channels, *frame) for frame in frames)
        w.writeframes(data)
    return len(data)


def make_sounds(out):
    # BEEP1, command keys: mono, 22,050 Hz, 16 bits, 2,516 bytes = 1,258 samples (~57 ms).
    beep1 = click_samples(1258, 22050, pitch=1150.0, decay_ms=9.0, noise_ms=2.5, level=0.75,
                          seed=1)
    size = write_wave(out / "beep1.wav", 22050, 1, [(s,) for s in beep1])
    assert size == 2516, size
    # BEEP2, character keys: stereo, 48,000 Hz, 16 bits, 8,592 bytes = 2,148 frames (~45 ms).
    left = click_samples(2148, 48000, pitch=2300.0, decay_ms=6.0, noise_ms=1.6, level=0.7,
                         seed=2)
    right = click_samples(2148, 48000, pitch=2300.0, decay_ms=6.0, noise_ms=1.6, level=0.7,
                          seed=3)
    size = write_wave(out / "beep2.wav", 48000, 2, list(zip(left, right)))
    assert size == 8592, size


# --- Icons -----------------------------------------------------------------------------------

ICON_UNITS = 32  # every icon is drawn in a 32 x 32 unit space
# The scales the keypad supports, in percent of 96 DPI; each icon is drawn afresh for each, so
# the larger ones gain detail instead of blurring a 32-pixel picture.
SCALES = (100, 125, 150, 200)
SUPERSAMPLE = 8  # each output pixel is drawn as 8 x 8 and box-filtered down: smooth, crisp edges


class Sheet:
    """The canvas of one icon at one output size, SUPERSAMPLE times larger than the output."""

    def __init__(self, size):
        self.size = size
        self.canvas = size * SUPERSAMPLE
        # Whole canvas pixels per unit: Pillow takes a line's width in whole pixels only.
        assert self.canvas % ICON_UNITS == 0, size
        self.unit = self.canvas // ICON_UNITS

    def s(self, v):
        """Icon units to canvas pixels."""
        return v * self.unit

    def blank(self):
        return Image.new("RGBA", (self.canvas, self.canvas), (0, 0, 0, 0))

    def vertical_gradient(self, top, bottom):
        img = Image.new("RGBA", (self.canvas, self.canvas))
        for y in range(self.canvas):
            t = y / (self.canvas - 1)
            c = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom)) + (255,)
            img.paste(c, (0, y, self.canvas, y + 1))
        return img

    def mask(self, draw_fn):
        mask = Image.new("L", (self.canvas, self.canvas), 0)
        draw_fn(ImageDraw.Draw(mask))
        return mask

    def finish(self, img):
        """The output picture, premultiplied (mode RGBa). The box filter works on premultiplied
        values, so that the transparent surroundings do not bleed a dark fringe into the
        anti-aliased edges; and premultiplied is what the program blends with."""
        return img.convert("RGBa").resize((self.size, self.size), Image.BOX)


def paint(base, colour_or_image, mask):
    """Paints a solid colour or an image through a mask onto base."""
    if isinstance(colour_or_image, tuple):
        layer = Image.new("RGBA", base.size, colour_or_image + (255,))
    else:
        layer = colour_or_image
    base.paste(Image.alpha_composite(base, layer), (0, 0), mask)


def keycap(sheet, img, x, y, w, h):
    """One light grey key seen from above and slightly in front: a top face on a darker body."""
    s = sheet.s
    r = s(2.5)
    body = (x, y, x + w, y + h)
    outline = sheet.mask(lambda d: d.rounded_rectangle([s(v) for v in body], radius=r, fill=255))
    paint(img, (128, 128, 128), outline)
    inner = (x + 0.6, y + 0.6, x + w - 0.6, y + h - 0.6)
    body_mask = sheet.mask(
        lambda d: d.rounded_rectangle([s(v) for v in inner], radius=r - s(0.6), fill=255))
    paint(img, sheet.vertical_gradient((205, 205, 205), (168, 168, 168)), body_mask)
    top = (x + 2.0, y + 1.3, x + w - 2.0, y + h - 3.2)
    top_mask = sheet.mask(
        lambda d: d.rounded_rectangle([s(v) for v in top], radius=s(1.8), fill=255))
    paint(img, sheet.vertical_gradient((250, 250, 250), (222, 222, 222)), top_mask)


def icon_tastiera(sheet):
    img = sheet.blank()
    keycap(sheet, img, 1.5, 3.0, 14.0, 13.0)
    keycap(sheet, img, 16.5, 3.0, 14.0, 13.0)
    keycap(sheet, img, 9.0, 16.5, 14.0, 13.0)
    return sheet.finish(img)


def arrow_left_polygon():
    # Head from x = 2 to 15, shaft from 14 to 29; centred on y = 16.
    return [(2.0, 16.0), (15.0, 4.5), (15.0, 11.0), (29.5, 11.0), (29.5, 21.0), (15.0, 21.0),
            (15.0, 27.5)]


def icon_backspace(sheet):
    s = sheet.s
    img = sheet.blank()
    poly = arrow_left_polygon()
    outline = sheet.mask(lambda d: d.polygon([(s(x), s(y)) for x, y in poly], fill=255))
    paint(img, (150, 20, 20), outline)
    # The fill is the outline shape shrunk by about one icon unit.
    inner = [(3.9, 16.0), (14.0, 7.1), (14.0, 12.0), (28.5, 12.0), (28.5, 20.0), (14.0, 20.0),
             (14.0, 24.9)]
    fill = sheet.mask(lambda d: d.polygon([(s(x), s(y)) for x, y in inner], fill=255))
    paint(img, sheet.vertical_gradient((250, 95, 85), (200, 28, 28)), fill)
    shine = [(6.0, 14.8), (14.0, 7.8), (14.0, 12.0), (28.5, 12.0), (28.5, 15.0), (6.0, 15.0)]
    shine_mask = sheet.mask(lambda d: d.polygon([(s(x), s(y)) for x, y in shine], fill=70))
    paint(img, (255, 255, 255), shine_mask)
    return sheet.finish(img)


def icon_enter(sheet):
    s = sheet.s
    img = sheet.blank()
    disc = sheet.mask(lambda d: d.ellipse([s(1.0), s(1.0), s(31.0), s(31.0)], fill=255))
    paint(img, (30, 110, 35), disc)
    inner = sheet.mask(lambda d: d.ellipse([s(2.2), s(2.2), s(29.8), s(29.8)], fill=255))
    paint(img, sheet.vertical_gradient((120, 205, 95), (40, 150, 45)), inner)
    gloss = sheet.mask(lambda d: d.ellipse([s(6.0), s(3.0), s(26.0), s(15.0)], fill=60))
    paint(img, (255, 255, 255), gloss)

    def check(d):
        pts = [(s(8.5), s(16.5)), (s(13.5), s(22.0)), (s(23.5), s(10.0))]
        d.line(pts, fill=255, width=s(4), joint="curve")
        for x, y in (pts[0], pts[2]):
            d.ellipse([x - s(2), y - s(2), x + s(2), y + s(2)], fill=255)

    paint(img, (255, 255, 255), sheet.mask(check))
    return sheet.finish(img)


def icon_esc(sheet):
    s = sheet.s
    img = sheet.blank()
    # A thick arc from the lower right, up and round to the left, ending in a head that points
    # left: "go back".
    cx, cy, radius, width = 19.0, 17.0, 8.5, 5.0

    def arc_band(d, grow):
        r_out = radius + width / 2 + grow
        r_in = radius - width / 2 - grow
        box_out = [s(cx - r_out), s(cy - r_out), s(cx + r_out), s(cy + r_out)]
        d.pieslice(box_out, start=-90, end=100, fill=255)
        box_in = [s(cx - r_in), s(cy - r_in), s(cx + r_in), s(cy + r_in)]
        d.pieslice(box_in, start=-95, end=105, fill=0)

    def head(d, grow):
        # The arc ends at the top (angle -90), heading left; the head points left from there.
        tip = (cx - radius - 8.0 - grow * 1.6, cy - radius)
        back_top = (cx - radius + 1.0 + grow * 0.6, cy - radius - 6.5 - grow)
        back_bottom = (cx - radius + 1.0 + grow * 0.6, cy - radius + 6.5 + grow)
        d.polygon([(s(x), s(y)) for x, y in (tip, back_top, back_bottom)], fill=255)
        # Join the head's base to the arc's end.
        d.rectangle([s(cx - radius + 0.5), s(cy - radius - width / 2 - grow), s(cx + 0.5),
                     s(cy - radius + width / 2 + grow)], fill=255)

    def tail(d, grow):
        # The arc's lower end runs straight on to the left a little, like a curled-back path.
        d.rectangle([s(cx - 4.0), s(cy + radius - width / 2 - grow), s(cx + 0.5),
                     s(cy + radius + width / 2 + grow)], fill=255)

    def whole(grow):
        def draw(d):
            arc_band(d, grow)
            head(d, grow)
            tail(d, grow)
        return sheet.mask(draw)

    paint(img, (25, 105, 30), whole(0.9))
    paint(img, sheet.vertical_gradient((110, 200, 90), (35, 145, 40)), whole(0.0))
    return sheet.finish(img)


def write_bitmap(path, img):
    """A .bmp whose pixels LoadImage hands over untouched and AlphaBlend (AC_SRC_ALPHA) takes as
    they are: BITMAPINFOHEADER, 32 bits, BI_RGB, bottom-up rows of premultiplied B, G, R, A."""
    assert img.mode == "RGBa", img.mode
    width, height = img.size
    rgba = img.tobytes()
    pixels = bytearray()
    for y in reversed(range(height)):
        for x in range(width):
            r, g, b, a = rgba[(y * width + x) * 4:(y * width + x) * 4 + 4]
            # Premultiplied: no colour above its alpha, or the blend would overflow to white.
            assert max(r, g, b) <= a, (path, x, y)
            pixels += bytes((b, g, r, a))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    path.write_bytes(header + info + pixels)


ICONS = (("tastiera", icon_tastiera), ("backspace", icon_backspace), ("enter", icon_enter),
         ("esc", icon_esc))


def make_icons(out):
    folder = out / "icons"
    folder.mkdir(exist_ok=True)
    for scale in SCALES:
        sheet = Sheet(ICON_UNITS * scale // 100)
        for name, maker in ICONS:
            write_bitmap(folder / f"{name}_{sheet.size}.bmp", maker(sheet))


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent
    out.mkdir(parents=True, exist_ok=True)
    make_sounds(out)
    make_icons(out)


if __name__ == "__main__":
    main()
