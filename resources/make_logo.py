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
    cx, cy, radius, stroke = 29, 30, 24, 4
    draw.ellipse([scaled(cx - radius), scaled(cy - radius), scaled(cx + radius), scaled(cy + radius)],
                 outline=INK + (255,), width=scaled(stroke))
    dx, dy, inner = 6, 6, 13
    draw.ellipse([scaled(cx + dx - inner), scaled(cy + dy - inner), scaled(cx + dx + inner), scaled(cy + dy + inner)],
                 fill=INK + (255,))
    gap = 3
    draw.ellipse([scaled(cx - inner + gap - 4), scaled(cy - inner + gap - 4),
                  scaled(cx + inner - gap - 4), scaled(cy + inner - gap - 4)],
                 fill=INK + (0,))


def draw_spaced(draw, left, top, text, font, spacing, fill):
    x = scaled(left)
    for letter in text:
        box = draw.textbbox((0, 0), letter, font=font)
        draw.text((x - box[0], scaled(top) - font.getbbox("A")[1]), letter, font=font, fill=fill)
        x += box[2] - box[0] + scaled(spacing)


def spaced_width(draw, text, font, spacing):
    widths = [draw.textbbox((0, 0), letter, font=font) for letter in text]
    return sum(b[2] - b[0] for b in widths) + scaled(spacing) * (len(text) - 1)


def draw_wordmark(draw):
    """"ORVANE" with a smaller, wider spaced "AUDIO" under it, fitted right of the mark."""
    face = str(HERE / "Michroma-Regular.ttf")
    left, right = 66, WIDTH - 2
    size = 30
    while size > 8:
        font = ImageFont.truetype(face, scaled(size))
        if spaced_width(draw, "ORVANE", font, 1) <= scaled(right - left):
            break
        size -= 1

    cap = (font.getbbox("A")[3] - font.getbbox("A")[1]) / SUPERSAMPLE
    small = ImageFont.truetype(face, scaled(11))
    small_cap = (small.getbbox("A")[3] - small.getbbox("A")[1]) / SUPERSAMPLE
    gap = 7
    top = (HEIGHT - cap - gap - small_cap) / 2
    draw_spaced(draw, left, top, "ORVANE", font, 1, INK + (255,))

    small_spacing = 3
    small_width = spaced_width(draw, "AUDIO", small, small_spacing) / SUPERSAMPLE
    draw_spaced(draw, right - small_width, top + cap + gap, "AUDIO", small, small_spacing, INK + (170,))


def main():
    canvas = Image.new("RGBA", (WIDTH * SUPERSAMPLE, HEIGHT * SUPERSAMPLE), INK + (0,))
    draw = ImageDraw.Draw(canvas)
    draw_mark(draw)
    draw_wordmark(draw)
    logo = canvas.resize((WIDTH, HEIGHT), Image.LANCZOS)
    logo.save(HERE / "orvane-logo.png", optimize=True)


if __name__ == "__main__":
    main()
