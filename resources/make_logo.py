#!/usr/bin/python3
"""Draws the Orvane Audio logo, orvane-logo.png, beside this script.

The window shows it in a 116 x 30 area at the left of the top bar; the image is twice that size so
it stays sharp on high-density displays. It is one light neutral colour on transparency, so it sits
on the background of every colour theme. Run it again after changing the drawing and commit both.

Needs Debian's python3-pil. The wordmark is set in the plug-in's own display face.
"""

from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

HERE = Path(__file__).resolve().parent
WIDTH, HEIGHT = 232, 60
SUPERSAMPLE = 4
INK = (226, 232, 229)


def scaled(value):
    return round(value * SUPERSAMPLE)


def draw_mark(draw):
    """A ring eclipsed by a disc set off towards its lower right: a sound and its shadow."""
    cx, cy, radius, stroke = 30, 30, 23, 4.5
    draw.ellipse([scaled(cx - radius), scaled(cy - radius), scaled(cx + radius), scaled(cy + radius)],
                 outline=INK + (255,), width=scaled(stroke))
    dx, dy, inner = 5, 5, 12
    draw.ellipse([scaled(cx + dx - inner), scaled(cy + dy - inner), scaled(cx + dx + inner), scaled(cy + dy + inner)],
                 fill=INK + (150,))
    dot = 4
    draw.ellipse([scaled(cx - 8 - dot), scaled(cy - 8 - dot), scaled(cx - 8 + dot), scaled(cy - 8 + dot)],
                 fill=INK + (255,))


def draw_wordmark(draw):
    """"ORVANE" over a thin rule and a small "AUDIO", fitted to the space right of the mark."""
    face = HERE / "Michroma-Regular.ttf"
    left, right = 66, WIDTH - 2
    size = 30
    while size > 8:
        font = ImageFont.truetype(str(face), scaled(size))
        box = draw.textbbox((0, 0), "ORVANE", font=font)
        if box[2] - box[0] <= scaled(right - left):
            break
        size -= 1

    top = 11
    draw.text((scaled(left) - box[0], scaled(top) - box[1]), "ORVANE", font=font, fill=INK + (255,))
    word_height = (box[3] - box[1]) / SUPERSAMPLE
    rule_y = top + word_height + 6
    draw.rectangle([scaled(left), scaled(rule_y), scaled(right), scaled(rule_y + 1)], fill=INK + (110,))

    small = ImageFont.truetype(str(face), scaled(8))
    small_box = draw.textbbox((0, 0), "AUDIO", font=small)
    draw.text((scaled(right) - small_box[2], scaled(rule_y + 5) - small_box[1]), "AUDIO", font=small, fill=INK + (190,))


def main():
    canvas = Image.new("RGBA", (WIDTH * SUPERSAMPLE, HEIGHT * SUPERSAMPLE), INK + (0,))
    draw = ImageDraw.Draw(canvas)
    draw_mark(draw)
    draw_wordmark(draw)
    logo = canvas.resize((WIDTH, HEIGHT), Image.LANCZOS)
    logo.save(HERE / "orvane-logo.png", optimize=True)


if __name__ == "__main__":
    main()
