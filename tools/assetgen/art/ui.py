"""UI pieces: buttons, wooden boards, popups, frames, bars and tiled backgrounds."""
import math

from art import icons
from art.palette import INK, UI, WHITE, hexc, darker, lighter, mix
from art.shapes import LW, circle, ellipse, flat, glow, line, poly, rrect, star, stroke, toon, vgradient


def button(ctx, w, h, color, icon=None, icon_side="center", *icon_args):
    """A glossy pill button with room for a label; icon is an icons.* function drawn at one side."""
    r = h * 0.42
    toon(ctx, rrect(3, 6, w - 6, h - 8, r), darker(color, 0.55), LW, shade=0, gloss=0)
    toon(ctx, rrect(3, 2, w - 6, h - 10, r), color, LW, shade=0.85, gloss=0.45)
    if icon:
        s = (h - 12) * 0.36
        x = {"left": 3 + r, "right": w - 3 - r, "center": w / 2}[icon_side]
        icon(ctx, x, h / 2 - 3, s, *icon_args)


def round_button(ctx, w, h, color, icon=None, *icon_args):
    r = min(w, h) / 2 - 3
    toon(ctx, circle(w / 2, h / 2 + 3, r), darker(color, 0.55), LW, shade=0, gloss=0)
    toon(ctx, circle(w / 2, h / 2, r - 1), color, LW, shade=0.85, gloss=0.45)
    if icon:
        icon(ctx, w / 2, h / 2, r * 0.55, *icon_args)


def wood_grain(ctx, path, wood, x0, y0, w, h, step=14):
    """Thin wavy grain lines over a wooden shape."""
    ctx.save()
    ctx.new_path()
    path(ctx)
    ctx.clip()
    y = y0 + step * 0.6
    k = 0
    while y < y0 + h:
        pts = []
        for i in range(13):
            x = x0 + w * i / 12.0
            pts.append((x, y + 2.5 * math.sin(i * 1.3 + k * 2.1)))
        line(ctx, pts, darker(wood, 0.82), 1.6, 0.8)
        y += step
        k += 1
    ctx.restore()


def board(ctx, w, h, wood=UI["wood"], inner=UI["panel"], nails=True, radius=22):
    toon(ctx, rrect(3, 3, w - 6, h - 6, radius), wood, LW * 1.2, shade=0.8, gloss=0.15)
    wood_grain(ctx, rrect(3, 3, w - 6, h - 6, radius), wood, 3, 3, w - 6, h - 6)
    stroke(ctx, rrect(3, 3, w - 6, h - 6, radius), INK, LW * 1.2)
    m = max(10, min(w, h) * 0.06)
    toon(ctx, rrect(m, m, w - 2 * m, h - 2 * m, radius * 0.6), inner, LW, shade=0.92, gloss=0)
    if sum(inner) / 3.0 < 0.5:  # a dark wooden middle gets its grain too
        wood_grain(ctx, rrect(m, m, w - 2 * m, h - 2 * m, radius * 0.6), inner, m, m, w - 2 * m, h - 2 * m, 18)
        stroke(ctx, rrect(m, m, w - 2 * m, h - 2 * m, radius * 0.6), INK, LW)
    if nails:
        for x, y in ((m * 0.55, m * 0.55), (w - m * 0.55, m * 0.55), (m * 0.55, h - m * 0.55),
                     (w - m * 0.55, h - m * 0.55)):
            toon(ctx, circle(x, y, m * 0.22), hexc("c9c9c9"), LW * 0.6, gloss=0)


def plank_bar(ctx, w, h, wood=UI["wood"], edge="bottom"):
    toon(ctx, rrect(2, 2, w - 4, h - 4, h * 0.3), wood, LW * 1.2, gloss=0.1)
    wood_grain(ctx, rrect(2, 2, w - 4, h - 4, h * 0.3), wood, 2, 2, w - 4, h - 4, max(8, h / 7))
    for i in range(1, 4):
        y = h * i / 4
        line(ctx, [(8, y), (w - 8, y)], darker(wood, 0.8), 1.5)
    for x in (h * 0.4, w - h * 0.4):
        toon(ctx, circle(x, h / 2, h * 0.1), hexc("c9c9c9"), LW * 0.6, gloss=0)


def frame_box(ctx, w, h, color=UI["cream"], border=UI["orange"], radius=18, lw=LW):
    toon(ctx, rrect(3, 3, w - 6, h - 6, radius), border, lw * 1.2, shade=0.85, gloss=0)
    toon(ctx, rrect(10, 10, w - 20, h - 20, radius * 0.7), color, lw * 0.8, shade=0.95, gloss=0)


def tiled_pattern(ctx, w, h, base, accent, kind="dots"):
    """A seamless pattern for tiled screen backgrounds (w and h are one tile)."""
    ctx.set_source_rgb(*base)
    ctx.paint()
    if kind == "dots":
        for j in range(4):
            for i in range(4):
                x = (i + 0.5 + 0.5 * (j % 2)) * w / 4
                y = (j + 0.5) * h / 4
                for dx in (-w, 0, w):
                    flat(ctx, circle(x + dx, y, w * 0.05), accent, 0.45)
    elif kind == "stripes":
        for i in range(-4, 8):
            x = i * w / 4
            flat(ctx, poly([(x, 0), (x + w / 8, 0), (x + w / 8 + h, h), (x + h, h)]), accent, 0.3)
    elif kind == "stars":
        for j in range(3):
            for i in range(3):
                x = (i + 0.5 + 0.3 * (j % 2)) * w / 3
                y = (j + 0.5) * h / 3
                for dx in (-w, 0, w):
                    flat(ctx, star(x + dx, y, w * 0.07, w * 0.03), accent, 0.4)


def meter_bar(ctx, w, h, color, vertical=False, fill=None):
    toon(ctx, rrect(2, 2, w - 4, h - 4, min(w, h) * 0.45), fill or hexc("3b3f48"), LW, gloss=0)
    if color is not None:
        toon(ctx, rrect(6, 6, w - 12, h - 12, min(w, h) * 0.4), color, LW * 0.6, gloss=0.4)


def ribbon(ctx, w, h, color=UI["red"]):
    for d in (-1, 1):
        x = w / 2 + d * (w / 2 - h * 0.4)
        toon(ctx, poly([(x, h * 0.3), (x + d * h * 0.4, h * 0.3), (x + d * h * 0.25, h * 0.65),
                        (x + d * h * 0.4, h), (x - d * h * 0.2, h)], 0.1), darker(color, 0.75), LW)
    toon(ctx, poly([(h * 0.3, 0), (w - h * 0.3, 0), (w - h * 0.1, h * 0.4), (w - h * 0.3, h * 0.8), (h * 0.3, h * 0.8),
                    (h * 0.1, h * 0.4)], 0.2), color, LW)


def speech_bubble(ctx, w, h, color=WHITE, tail="left"):
    """A rounded speech bubble with a tail at the bottom, outlined as one shape."""
    d = 1 if tail == "left" else -1
    tx = w * 0.28 if tail == "left" else w * 0.72
    x0, y0, x1, y1 = 4.0, 4.0, w - 4.0, h * 0.78
    r = min(h * 0.3, (x1 - x0) / 2, (y1 - y0) / 2)

    def path(c):
        c.new_sub_path()
        c.arc(x1 - r, y0 + r, r, -math.pi / 2, 0)
        c.arc(x1 - r, y1 - r, r, 0, math.pi / 2)
        c.line_to(tx + 16, y1)
        c.line_to(tx - d * 26, h - 3)
        c.line_to(tx - 16, y1)
        c.arc(x0 + r, y1 - r, r, math.pi / 2, math.pi)
        c.arc(x0 + r, y0 + r, r, math.pi, 1.5 * math.pi)
        c.close_path()
    toon(ctx, path, color, LW, shade=0.9)
