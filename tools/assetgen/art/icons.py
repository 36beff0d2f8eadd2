"""Icons drawn around a centre (cx, cy) with half-size s: UI symbols, items, boosters, gadgets."""
import math

from art.palette import INK, UI, WHITE, hexc, darker, lighter, mix
from art.shapes import (LW, circle, ellipse, flat, glow, heart, limb, line, poly, rrect, star,
                        stroke, text, toon, union)


def _lw(s):
    return max(1.5, min(LW, s * 0.09))


# ---- UI symbols -------------------------------------------------------------------------------

def home(ctx, cx, cy, s, color=WHITE):
    lw = _lw(s)
    toon(ctx, poly([(cx - s * 0.75, cy - s * 0.05), (cx, cy - s * 0.8), (cx + s * 0.75, cy - s * 0.05)], 0.1),
         UI["red"], lw)
    toon(ctx, rrect(cx - s * 0.55, cy - s * 0.1, s * 1.1, s * 0.85, s * 0.1), color, lw)
    toon(ctx, rrect(cx - s * 0.17, cy + s * 0.25, s * 0.34, s * 0.5, s * 0.08), UI["wood"], lw * 0.8)


def gear(ctx, cx, cy, s, color=UI["grey"]):
    pts = []
    for i in range(16):
        r = s * (0.85 if i % 2 == 0 else 0.62)
        a = i * math.pi / 8
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    toon(ctx, poly(pts, 0.2), color, _lw(s))
    toon(ctx, circle(cx, cy, s * 0.25), WHITE, _lw(s) * 0.8, shade=0)


def arrow(ctx, cx, cy, s, color=UI["yellow"], direction=1):
    d = direction
    pts = [(cx - d * s * 0.8, cy - s * 0.3), (cx + d * s * 0.05, cy - s * 0.3), (cx + d * s * 0.05, cy - s * 0.75),
           (cx + d * s * 0.85, cy), (cx + d * s * 0.05, cy + s * 0.75), (cx + d * s * 0.05, cy + s * 0.3),
           (cx - d * s * 0.8, cy + s * 0.3)]
    toon(ctx, poly(pts), color, _lw(s))


def play(ctx, cx, cy, s, color=WHITE):
    toon(ctx, poly([(cx - s * 0.5, cy - s * 0.7), (cx + s * 0.75, cy), (cx - s * 0.5, cy + s * 0.7)], 0.2),
         color, _lw(s))


def cross(ctx, cx, cy, s, color=WHITE):
    for a in (45, -45):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(a))
        toon(ctx, rrect(-s * 0.8, -s * 0.18, s * 1.6, s * 0.36, s * 0.18), color, _lw(s), gloss=0)
        ctx.restore()


def check(ctx, cx, cy, s, color=UI["green"]):
    pts = [(cx - s * 0.6, cy), (cx - s * 0.15, cy + s * 0.5), (cx + s * 0.7, cy - s * 0.55)]
    line(ctx, pts, INK, s * 0.45)
    line(ctx, pts, color, s * 0.28)


def plus(ctx, cx, cy, s, color=UI["green"]):
    toon(ctx, union(rrect(cx - s * 0.7, cy - s * 0.22, s * 1.4, s * 0.44, s * 0.15),
                    rrect(cx - s * 0.22, cy - s * 0.7, s * 0.44, s * 1.4, s * 0.15)), color, _lw(s), gloss=0)


def lock(ctx, cx, cy, s, open_=False):
    lw = _lw(s)
    ctx.save()
    ctx.new_path()
    ctx.arc(cx + (s * 0.5 if open_ else 0), cy - s * 0.15, s * 0.4, math.pi, 2 * math.pi)
    ctx.set_line_width(s * 0.3)
    ctx.set_source_rgb(*INK)
    ctx.stroke_preserve()
    ctx.set_line_width(s * 0.16)
    ctx.set_source_rgb(*UI["grey"])
    ctx.stroke()
    ctx.restore()
    toon(ctx, rrect(cx - s * 0.65, cy - s * 0.15, s * 1.3, s * 0.95, s * 0.2), UI["gold"], lw)
    flat(ctx, circle(cx, cy + s * 0.22, s * 0.14), INK)
    flat(ctx, rrect(cx - s * 0.05, cy + s * 0.25, s * 0.1, s * 0.3, s * 0.04), INK)


def star_icon(ctx, cx, cy, s, on=True):
    toon(ctx, star(cx, cy + s * 0.05, s * 0.95, s * 0.45), UI["gold"] if on else hexc("9aa0a6"), _lw(s))


def trophy(ctx, cx, cy, s):
    lw = _lw(s)
    for d in (-1, 1):
        stroke(ctx, ellipse(cx + d * s * 0.55, cy - s * 0.35, s * 0.25, s * 0.22), INK, s * 0.16)
        stroke(ctx, ellipse(cx + d * s * 0.55, cy - s * 0.35, s * 0.25, s * 0.22), UI["gold"], s * 0.07)
    toon(ctx, poly([(cx - s * 0.6, cy - s * 0.7), (cx + s * 0.6, cy - s * 0.7), (cx + s * 0.35, cy + s * 0.05),
                    (cx - s * 0.35, cy + s * 0.05)], 0.3), UI["gold"], lw)
    toon(ctx, rrect(cx - s * 0.12, cy, s * 0.24, s * 0.4, 2), UI["gold_dark"], lw)
    toon(ctx, rrect(cx - s * 0.45, cy + s * 0.38, s * 0.9, s * 0.35, s * 0.08), UI["wood"], lw)


def podium(ctx, cx, cy, s):
    lw = _lw(s)
    for dx, h, col in ((-0.6, 0.6, UI["grey"]), (0.6, 0.45, UI["orange"]), (0.0, 0.95, UI["gold"])):
        toon(ctx, rrect(cx + (dx - 0.3) * s, cy + (0.75 - h) * s, 0.6 * s, h * s, s * 0.06), col, lw)
    toon(ctx, star(cx, cy - s * 0.52, s * 0.3, s * 0.14), UI["yellow"], lw * 0.7)


def calendar(ctx, cx, cy, s):
    lw = _lw(s)
    toon(ctx, rrect(cx - s * 0.75, cy - s * 0.6, s * 1.5, s * 1.35, s * 0.18), WHITE, lw)
    toon(ctx, rrect(cx - s * 0.75, cy - s * 0.6, s * 1.5, s * 0.42, s * 0.18), UI["red"], lw, gloss=0)
    for i in range(3):
        for j in range(2):
            flat(ctx, rrect(cx - s * 0.5 + i * s * 0.38, cy - s * 0.05 + j * s * 0.35, s * 0.24, s * 0.22, 2),
                 UI["orange"] if (i, j) == (1, 1) else hexc("c9c9c9"))


def cart(ctx, cx, cy, s):
    lw = _lw(s)
    line(ctx, [(cx - s * 0.9, cy - s * 0.6), (cx - s * 0.6, cy - s * 0.6), (cx - s * 0.35, cy + s * 0.35),
               (cx + s * 0.6, cy + s * 0.35)], INK, lw * 1.6)
    toon(ctx, poly([(cx - s * 0.55, cy - s * 0.4), (cx + s * 0.85, cy - s * 0.4), (cx + s * 0.65, cy + s * 0.2),
                    (cx - s * 0.38, cy + s * 0.2)], 0.1), UI["blue"], lw)
    for dx in (-0.25, 0.5):
        toon(ctx, circle(cx + dx * s, cy + s * 0.6, s * 0.16), UI["grey"], lw * 0.8, shade=0)


def person(ctx, cx, cy, s, color=UI["orange"]):
    lw = _lw(s)
    toon(ctx, ellipse(cx, cy + s * 0.5, s * 0.65, s * 0.35), color, lw)
    toon(ctx, circle(cx, cy - s * 0.25, s * 0.45), color, lw)
    flat(ctx, circle(cx - s * 0.15, cy - s * 0.3, s * 0.07), INK)
    flat(ctx, circle(cx + s * 0.15, cy - s * 0.3, s * 0.07), INK)


def target(ctx, cx, cy, s):
    lw = _lw(s)
    for r, col in ((0.85, UI["red"]), (0.6, WHITE), (0.35, UI["red"])):
        toon(ctx, circle(cx, cy, s * r), col, lw * 0.8, gloss=0)
    flat(ctx, circle(cx, cy, s * 0.12), WHITE)


def speaker(ctx, cx, cy, s, on=True):
    lw = _lw(s)
    toon(ctx, poly([(cx - s * 0.7, cy - s * 0.25), (cx - s * 0.35, cy - s * 0.25), (cx + s * 0.1, cy - s * 0.65),
                    (cx + s * 0.1, cy + s * 0.65), (cx - s * 0.35, cy + s * 0.25), (cx - s * 0.7, cy + s * 0.25)], 0.1),
         WHITE, lw)
    if on:
        for r in (0.35, 0.6):
            ctx.save()
            ctx.new_path()
            ctx.arc(cx + s * 0.15, cy, s * r, -0.8, 0.8)
            ctx.set_line_width(lw * 1.2)
            ctx.set_source_rgb(*INK)
            ctx.stroke()
            ctx.restore()


def note(ctx, cx, cy, s):
    lw = _lw(s)
    toon(ctx, ellipse(cx - s * 0.35, cy + s * 0.45, s * 0.3, s * 0.22), WHITE, lw)
    toon(ctx, ellipse(cx + s * 0.45, cy + s * 0.3, s * 0.3, s * 0.22), WHITE, lw)
    line(ctx, [(cx - s * 0.08, cy + s * 0.4), (cx - s * 0.08, cy - s * 0.6), (cx + s * 0.72, cy - s * 0.75),
               (cx + s * 0.72, cy + s * 0.25)], INK, lw * 2)
    line(ctx, [(cx - s * 0.08, cy + s * 0.4), (cx - s * 0.08, cy - s * 0.6), (cx + s * 0.72, cy - s * 0.75),
               (cx + s * 0.72, cy + s * 0.25)], WHITE, lw * 0.8)


def phone_tilt(ctx, cx, cy, s):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(0.35)
    toon(ctx, rrect(-s * 0.4, -s * 0.75, s * 0.8, s * 1.5, s * 0.15), hexc("3b4a5a"), _lw(s))
    flat(ctx, rrect(-s * 0.3, -s * 0.6, s * 0.6, s * 1.1, s * 0.05), UI["sky"])
    ctx.restore()


# ---- currency and items ------------------------------------------------------------------------

def cookie(ctx, cx, cy, s, bite=False, crumbs=False):
    lw = _lw(s)
    body = circle(cx, cy, s * 0.85)
    if bite:
        def body(c, cx=cx, cy=cy):
            c.new_sub_path()
            c.arc(cx, cy, s * 0.85, 0.15 * math.pi, 1.85 * math.pi)
            c.arc_negative(cx + s * 0.85, cy, s * 0.32, 1.25 * math.pi, 0.75 * math.pi)
            c.close_path()
    toon(ctx, body, hexc("e0a458"), lw)
    for dx, dy in ((-0.35, -0.3), (0.25, -0.4), (0.05, 0.1), (-0.4, 0.35), (0.35, 0.3), (-0.05, 0.55)):
        flat(ctx, ellipse(cx + dx * s, cy + dy * s, s * 0.12, s * 0.1), hexc("5a2e12"))
    if crumbs:
        for dx, dy, r in ((1.0, -0.4, 0.1), (1.15, 0.1, 0.08), (0.95, 0.5, 0.07)):
            toon(ctx, circle(cx + dx * s * 0.85, cy + dy * s, s * r), hexc("e0a458"), lw * 0.6, gloss=0)


def coin(ctx, cx, cy, s, turn=1.0, mark="star", color=None):
    lw = _lw(s)
    col = color or UI["gold"]
    rx = max(s * 0.12, s * 0.85 * abs(turn))
    if abs(turn) < 0.99:
        toon(ctx, ellipse(cx + s * 0.06, cy, rx, s * 0.85), UI["gold_dark"], lw, gloss=0)
    toon(ctx, ellipse(cx, cy, rx, s * 0.85), col, lw)
    if abs(turn) > 0.3:
        stroke(ctx, ellipse(cx, cy, rx * 0.72, s * 0.62), darker(col, 0.8), lw * 0.8)
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(abs(turn), 1)
        if mark == "star":
            toon(ctx, star(0, 0, s * 0.45, s * 0.2), lighter(col, 0.4), lw * 0.7, gloss=0)
        elif mark == "G":
            text(ctx, "G", 0, 0, s * 1.0, lighter(col, 0.5), INK)
        elif mark == "cookie":
            cookie(ctx, 0, 0, s * 0.5)
        ctx.restore()


def lasagna(ctx, cx, cy, s):
    lw = _lw(s)
    toon(ctx, poly([(cx - s * 0.85, cy - s * 0.1), (cx + s * 0.55, cy - s * 0.45), (cx + s * 0.9, cy - s * 0.1),
                    (cx + s * 0.9, cy + s * 0.5), (cx - s * 0.85, cy + s * 0.6)], 0.15), hexc("f4c26b"), lw)
    for i, col in enumerate((hexc("d63b2f"), hexc("fff0b0"), hexc("d63b2f"))):
        y = cy + s * (0.05 + i * 0.17)
        line(ctx, [(cx - s * 0.8, y + s * 0.04), (cx + s * 0.85, y - s * 0.02)], col, s * 0.1)
    toon(ctx, poly([(cx - s * 0.85, cy - s * 0.1), (cx + s * 0.55, cy - s * 0.45), (cx + s * 0.9, cy - s * 0.1),
                    (cx - s * 0.5, cy + s * 0.1)], 0.2), hexc("e85b2a"), lw * 0.8)
    for dx in (-0.3, 0.1, 0.45):
        flat(ctx, circle(cx + dx * s, cy - s * 0.12, s * 0.07), hexc("3f9b4b"))


def anchor(ctx, cx, cy, s, color=hexc("5b6b7b")):
    lw = _lw(s)
    stroke(ctx, circle(cx, cy - s * 0.65, s * 0.18), INK, s * 0.2)
    stroke(ctx, circle(cx, cy - s * 0.65, s * 0.18), color, s * 0.09)
    ctx.save()
    ctx.new_path()
    ctx.arc(cx, cy + s * 0.05, s * 0.7, 0.15 * math.pi, 0.85 * math.pi)
    ctx.set_line_width(s * 0.3)
    ctx.set_source_rgb(*INK)
    ctx.stroke_preserve()
    ctx.set_line_width(s * 0.15)
    ctx.set_source_rgb(*color)
    ctx.stroke()
    ctx.restore()
    toon(ctx, rrect(cx - s * 0.1, cy - s * 0.5, s * 0.2, s * 1.25, s * 0.08), color, lw)
    toon(ctx, rrect(cx - s * 0.45, cy - s * 0.35, s * 0.9, s * 0.16, s * 0.08), color, lw)
    for d in (-1, 1):
        toon(ctx, poly([(cx + d * s * 0.78, cy + s * 0.15), (cx + d * s * 0.55, cy + s * 0.35),
                        (cx + d * s * 0.8, cy + s * 0.42)]), color, lw * 0.8, gloss=0)


def pogo(ctx, cx, cy, s, squash=0.0):
    lw = _lw(s)
    toon(ctx, rrect(cx - s * 0.08, cy - s * 0.85, s * 0.16, s * 1.2, s * 0.06), hexc("d8d8d8"), lw)
    toon(ctx, rrect(cx - s * 0.55, cy - s * 0.75, s * 1.1, s * 0.14, s * 0.07), UI["red"], lw)
    top = cy + s * 0.3
    bot = cy + s * (0.8 - squash * 0.25)
    n = 5
    pts = [(cx + (s * 0.18 if i % 2 else -s * 0.18), top + (bot - top) * i / n) for i in range(n + 1)]
    line(ctx, pts, INK, s * 0.14)
    line(ctx, pts, hexc("c0c8d0"), s * 0.06)
    toon(ctx, rrect(cx - s * 0.4, cy - s * 0.05, s * 0.8, s * 0.14, s * 0.07), hexc("3a86ff"), lw)
    toon(ctx, ellipse(cx, bot + s * 0.05, s * 0.22, s * 0.1), INK, lw * 0.5, shade=0, gloss=0)


def cape(ctx, cx, cy, s, wave=0.0, color=UI["red"]):
    lw = _lw(s)
    w = math.sin(wave * 2 * math.pi)
    pts = [(cx - s * 0.35, cy - s * 0.75), (cx + s * 0.35, cy - s * 0.75), (cx + s * (0.75 + 0.1 * w), cy + s * 0.7),
           (cx + s * 0.3, cy + s * (0.55 + 0.15 * w)), (cx, cy + s * (0.8 - 0.1 * w)),
           (cx - s * 0.3, cy + s * (0.55 - 0.15 * w)), (cx - s * (0.75 - 0.1 * w), cy + s * 0.7)]
    toon(ctx, poly(pts, 0.35), color, lw)
    toon(ctx, rrect(cx - s * 0.42, cy - s * 0.85, s * 0.84, s * 0.2, s * 0.1), UI["yellow"], lw * 0.8, gloss=0)


def super_logo(ctx, cx, cy, s, phase=0.0):
    lw = _lw(s)
    glow(ctx, cx, cy, s * (0.9 + 0.1 * math.sin(phase * 2 * math.pi)), UI["yellow"], 0.5)
    toon(ctx, poly([(cx - s * 0.8, cy - s * 0.45), (cx - s * 0.5, cy - s * 0.75), (cx + s * 0.5, cy - s * 0.75),
                    (cx + s * 0.8, cy - s * 0.45), (cx, cy + s * 0.8)], 0.12), UI["red"], lw)
    toon(ctx, poly([(cx - s * 0.5, cy - s * 0.45), (cx + s * 0.5, cy - s * 0.45), (cx, cy + s * 0.45)], 0.15),
         UI["yellow"], lw * 0.7, gloss=0)
    # sweep of light across the badge
    x = cx - s + 2 * s * phase
    ctx.save()
    ctx.new_path()
    poly([(cx - s * 0.8, cy - s * 0.45), (cx - s * 0.5, cy - s * 0.75), (cx + s * 0.5, cy - s * 0.75),
          (cx + s * 0.8, cy - s * 0.45), (cx, cy + s * 0.8)], 0.12)(ctx)
    ctx.clip()
    ctx.new_path()
    ctx.move_to(x - s * 0.15, cy - s)
    ctx.line_to(x + s * 0.1, cy - s)
    ctx.line_to(x - s * 0.2, cy + s)
    ctx.line_to(x - s * 0.45, cy + s)
    ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.fill()
    ctx.restore()


def ducky(ctx, cx, cy, s, bob=0.0):
    lw = _lw(s)
    cy += bob * s * 0.08
    toon(ctx, ellipse(cx, cy + s * 0.35, s * 0.9, s * 0.38), hexc("ff6b6b"), lw)
    stroke(ctx, ellipse(cx, cy + s * 0.3, s * 0.45, s * 0.14), INK, lw * 0.8)
    toon(ctx, ellipse(cx - s * 0.05, cy - s * 0.05, s * 0.55, s * 0.4), UI["yellow"], lw)
    toon(ctx, circle(cx + s * 0.3, cy - s * 0.45, s * 0.32), UI["yellow"], lw)
    toon(ctx, ellipse(cx + s * 0.7, cy - s * 0.38, s * 0.2, s * 0.09), UI["orange"], lw * 0.7, gloss=0)
    flat(ctx, circle(cx + s * 0.38, cy - s * 0.55, s * 0.07), INK)


def dollar_pack(ctx, cx, cy, s, flap=0.0):
    lw = _lw(s)
    for i in range(3):
        a = (i - 1) * 0.25 + flap * 0.15 * (i - 1)
        ctx.save()
        ctx.translate(cx, cy + s * 0.1)
        ctx.rotate(a)
        toon(ctx, rrect(-s * 0.8, -s * 0.42, s * 1.6, s * 0.84, s * 0.08), hexc("7fcf6a"), lw)
        stroke(ctx, rrect(-s * 0.68, -s * 0.3, s * 1.36, s * 0.6, s * 0.06), hexc("3b8a2e"), lw * 0.6)
        if i == 2:
            text(ctx, "$", 0, 0, s * 0.7, hexc("2f6f24"), None)
        ctx.restore()
    toon(ctx, rrect(cx - s * 0.15, cy - s * 0.35, s * 0.3, s * 0.9, s * 0.05), UI["yellow"], lw * 0.7, gloss=0)


def thunderbolt(ctx, cx, cy, s, flash=0.0):
    if flash:
        glow(ctx, cx, cy, s, UI["yellow"], 0.6)
    toon(ctx, poly([(cx + s * 0.15, cy - s * 0.9), (cx - s * 0.55, cy + s * 0.1), (cx - s * 0.05, cy + s * 0.1),
                    (cx - s * 0.2, cy + s * 0.9), (cx + s * 0.55, cy - s * 0.2), (cx + s * 0.05, cy - s * 0.2)], 0.05),
         lighter(UI["yellow"], 0.4 * flash), _lw(s))


def ice_cube(ctx, cx, cy, s, sparkle=0):
    lw = _lw(s)
    ice = hexc("a8e6ff")
    toon(ctx, poly([(cx - s * 0.7, cy - s * 0.35), (cx - s * 0.1, cy - s * 0.75), (cx + s * 0.75, cy - s * 0.45),
                    (cx + s * 0.7, cy + s * 0.45), (cx + s * 0.05, cy + s * 0.8), (cx - s * 0.75, cy + s * 0.45)], 0.1),
         ice, lw)
    line(ctx, [(cx - s * 0.7, cy - s * 0.35), (cx + s * 0.05, cy - s * 0.05), (cx + s * 0.75, cy - s * 0.45)],
         darker(ice, 0.7), lw * 0.6)
    line(ctx, [(cx + s * 0.05, cy - s * 0.05), (cx + s * 0.05, cy + s * 0.8)], darker(ice, 0.7), lw * 0.6)
    spots = ((-0.35, -0.3), (0.4, 0.1), (-0.3, 0.35))
    dx, dy = spots[sparkle % 3]
    toon(ctx, star(cx + dx * s, cy + dy * s, s * 0.22, s * 0.06, 4), WHITE, lw * 0.4, shade=0, gloss=0)


def toy_car(ctx, cx, cy, s, spin=0.0, color=UI["red"]):
    lw = _lw(s)
    toon(ctx, poly([(cx - s * 0.9, cy + s * 0.25), (cx - s * 0.85, cy - s * 0.1), (cx - s * 0.4, cy - s * 0.2),
                    (cx - s * 0.2, cy - s * 0.55), (cx + s * 0.35, cy - s * 0.55), (cx + s * 0.55, cy - s * 0.15),
                    (cx + s * 0.9, cy - s * 0.05), (cx + s * 0.9, cy + s * 0.25)], 0.2), color, lw)
    flat(ctx, poly([(cx - s * 0.12, cy - s * 0.45), (cx + s * 0.3, cy - s * 0.45), (cx + s * 0.42, cy - s * 0.18),
                    (cx - s * 0.25, cy - s * 0.18)], 0.1), UI["sky"])
    for wx in (-0.5, 0.5):
        x = cx + wx * s
        toon(ctx, circle(x, cy + s * 0.3, s * 0.26), hexc("333333"), lw, shade=0, gloss=0)
        flat(ctx, circle(x, cy + s * 0.3, s * 0.11), hexc("c0c0c0"))
        a = spin * 2 * math.pi + wx
        line(ctx, [(x + math.cos(a) * s * 0.06, cy + s * 0.3 + math.sin(a) * s * 0.06),
                   (x + math.cos(a) * s * 0.2, cy + s * 0.3 + math.sin(a) * s * 0.2)], INK, lw * 0.6)


def jackhammer(ctx, cx, cy, s):
    """The pogo-stick booster item: a pogo stick with a spring."""
    pogo(ctx, cx, cy, s)


def bomb(ctx, cx, cy, s, spark=0):
    lw = _lw(s)
    toon(ctx, circle(cx, cy + s * 0.12, s * 0.75), hexc("34343f"), lw)
    toon(ctx, rrect(cx - s * 0.22, cy - s * 0.78, s * 0.44, s * 0.25, s * 0.05), hexc("6b6b78"), lw * 0.8, gloss=0)
    line(ctx, [(cx, cy - s * 0.75), (cx + s * 0.2, cy - s * 0.95), (cx + s * 0.4, cy - s * 0.9)], hexc("c9a26b"), lw)
    toon(ctx, star(cx + s * 0.45, cy - s * 0.9, s * 0.2, s * 0.08, 6), UI["orange"], lw * 0.4, shade=0, gloss=0)
    toon(ctx, star(cx - s * 0.1, cy + s * 0.1, s * 0.28, s * 0.12, 5), UI["red"], lw * 0.5, gloss=0)


def crate(ctx, cx, cy, s, color=UI["wood"]):
    lw = _lw(s)
    toon(ctx, rrect(cx - s * 0.9, cy - s * 0.9, s * 1.8, s * 1.8, s * 0.12), color, lw)
    stroke(ctx, rrect(cx - s * 0.72, cy - s * 0.72, s * 1.44, s * 1.44, s * 0.05), darker(color, 0.6), lw * 0.8)
    line(ctx, [(cx - s * 0.7, cy - s * 0.7), (cx + s * 0.7, cy + s * 0.7)], darker(color, 0.6), lw * 1.6)
    line(ctx, [(cx - s * 0.7, cy - s * 0.7), (cx + s * 0.7, cy + s * 0.7)], lighter(color, 0.2), lw * 0.6)
    for dx, dy in ((-0.78, -0.78), (0.78, -0.78), (-0.78, 0.78), (0.78, 0.78)):
        flat(ctx, circle(cx + dx * s, cy + dy * s, s * 0.06), INK)


def hamster_ball(ctx, cx, cy, s, kind="plastic"):
    lw = _lw(s)
    cols = {"plastic": hexc("9fe3ff"), "wired": hexc("c7d3dc"), "steel": hexc("8e9aa6")}
    col = cols[kind]
    ctx.save()
    ctx.new_path()
    circle(cx, cy, s * 0.9)(ctx)
    ctx.set_source_rgba(*col, 0.55 if kind == "plastic" else 0.8)
    ctx.fill()
    ctx.restore()
    if kind == "wired":
        for i in range(-2, 3):
            stroke(ctx, ellipse(cx, cy, s * 0.9 * abs(math.cos(i * 0.55)), s * 0.9), hexc("5f6f7f"), lw * 0.6)
        for i in range(-2, 3):
            stroke(ctx, ellipse(cx, cy, s * 0.9, s * 0.9 * abs(math.cos(i * 0.55))), hexc("5f6f7f"), lw * 0.6)
    if kind == "steel":
        for a in range(0, 360, 45):
            r = math.radians(a)
            flat(ctx, circle(cx + math.cos(r) * s * 0.72, cy + math.sin(r) * s * 0.72, s * 0.06), hexc("4a545e"))
        stroke(ctx, circle(cx, cy, s * 0.62), hexc("4a545e"), lw * 0.8)
    flat(ctx, ellipse(cx - s * 0.35, cy - s * 0.45, s * 0.3, s * 0.16), WHITE, 0.7)
    stroke(ctx, circle(cx, cy, s * 0.9), INK, lw)


def blast(ctx, cx, cy, s, big=False):
    lw = _lw(s)
    n = 12 if big else 9
    toon(ctx, star(cx, cy, s * 0.95, s * 0.55, n, 0.1), UI["red"] if big else UI["orange"], lw)
    toon(ctx, star(cx, cy, s * 0.62, s * 0.35, n, 0.3), UI["yellow"], lw * 0.7, gloss=0)
    if big:
        # an atom: three orbits around a nucleus
        for a in (0, 60, 120):
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(math.radians(a))
            stroke(ctx, ellipse(0, 0, s * 0.42, s * 0.14), INK, lw * 0.8)
            ctx.restore()
        flat(ctx, circle(cx, cy, s * 0.1), INK)


def revival_heart(ctx, cx, cy, s):
    toon(ctx, heart(cx, cy, s * 0.75), UI["red"], _lw(s))
    plus(ctx, cx + s * 0.5, cy - s * 0.5, s * 0.35, WHITE)


def sneaker(ctx, cx, cy, s, color=UI["blue"], sole=WHITE, badge=None):
    lw = _lw(s)
    toon(ctx, poly([(cx - s * 0.85, cy + s * 0.35), (cx - s * 0.8, cy - s * 0.3), (cx - s * 0.35, cy - s * 0.45),
                    (cx - s * 0.05, cy - s * 0.05), (cx + s * 0.7, cy + s * 0.05), (cx + s * 0.9, cy + s * 0.35)], 0.25),
         color, lw)
    toon(ctx, rrect(cx - s * 0.9, cy + s * 0.28, s * 1.85, s * 0.25, s * 0.12), sole, lw)
    for i in range(3):
        line(ctx, [(cx - s * (0.45 - i * 0.15), cy - s * 0.25 + i * s * 0.08),
                   (cx - s * (0.2 - i * 0.15), cy - s * 0.1 + i * s * 0.08)], WHITE, lw * 0.7)
    if badge == "snail":
        toon(ctx, circle(cx + s * 0.55, cy - s * 0.45, s * 0.28), UI["orange"], lw * 0.7)
        stroke(ctx, circle(cx + s * 0.55, cy - s * 0.45, s * 0.12), INK, lw * 0.5)
    elif badge == "ice":
        ice_cube(ctx, cx + s * 0.55, cy - s * 0.5, s * 0.33)
    elif badge == "belt":
        arrow(ctx, cx + s * 0.5, cy - s * 0.5, s * 0.35, UI["green"])


def belt(ctx, cx, cy, s):
    lw = _lw(s)
    toon(ctx, rrect(cx - s * 0.9, cy - s * 0.22, s * 1.8, s * 0.44, s * 0.15), UI["wood_dark"], lw)
    toon(ctx, rrect(cx - s * 0.3, cy - s * 0.35, s * 0.6, s * 0.7, s * 0.12), UI["gold"], lw)
    flat(ctx, rrect(cx - s * 0.15, cy - s * 0.2, s * 0.3, s * 0.4, s * 0.06), UI["wood_dark"])
    arrow(ctx, cx, cy - s * 0.65, s * 0.3, UI["purple"], 1)


def oven(ctx, cx, cy, s):
    lw = _lw(s)
    toon(ctx, rrect(cx - s * 0.85, cy - s * 0.7, s * 1.7, s * 1.4, s * 0.15), hexc("d0d6dc"), lw)
    toon(ctx, rrect(cx - s * 0.65, cy - s * 0.35, s * 1.0, s * 0.9, s * 0.1), hexc("ff9d3b"), lw * 0.8)
    for i in range(3):
        toon(ctx, circle(cx + s * 0.6, cy - s * 0.3 + i * s * 0.3, s * 0.09), INK, 0, shade=0, gloss=0)
    for i in range(3):
        line(ctx, [(cx - s * 0.5 + i * s * 0.35, cy - s * 0.9), (cx - s * 0.4 + i * s * 0.35, cy - s * 1.05)],
             UI["red"], lw)


def ticket(ctx, cx, cy, s, color=UI["pink"]):
    lw = _lw(s)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-0.2)
    toon(ctx, rrect(-s * 0.9, -s * 0.5, s * 1.8, s * 1.0, s * 0.12), color, lw)
    for dy in (-0.3, 0.0, 0.3):
        flat(ctx, circle(-s * 0.5, dy * s, s * 0.06), WHITE)
    toon(ctx, star(s * 0.2, 0, s * 0.35, s * 0.15), UI["yellow"], lw * 0.6, gloss=0)
    ctx.restore()


def remote(ctx, cx, cy, s):
    lw = _lw(s)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(0.3)
    toon(ctx, rrect(-s * 0.3, -s * 0.85, s * 0.6, s * 1.7, s * 0.18), hexc("3b3f48"), lw)
    toon(ctx, circle(0, -s * 0.5, s * 0.14), UI["red"], lw * 0.5, gloss=0)
    for j in range(3):
        for i in (-1, 1):
            flat(ctx, rrect(i * s * 0.12 - s * 0.07, -s * 0.15 + j * s * 0.28, s * 0.14, s * 0.14, 2), hexc("c0c6cc"))
    ctx.restore()


def jetpack(ctx, cx, cy, s):
    lw = _lw(s)
    for d in (-1, 1):
        toon(ctx, poly([(cx + d * s * 0.45, cy + s * 0.55), (cx + d * s * 0.25, cy + s * 0.95),
                        (cx + d * s * 0.05, cy + s * 0.55)], 0.3), UI["orange"], lw * 0.6, gloss=0)
        toon(ctx, rrect(cx + d * s * 0.25 - s * 0.25, cy - s * 0.8, s * 0.5, s * 1.4, s * 0.24), hexc("c8ced6"), lw)
        toon(ctx, rrect(cx + d * s * 0.25 - s * 0.25, cy - s * 0.8, s * 0.5, s * 0.35, s * 0.2), UI["red"], lw * 0.8,
             gloss=0)


def free_pass(ctx, cx, cy, s):
    lw = _lw(s)
    toon(ctx, rrect(cx - s * 0.85, cy - s * 0.55, s * 1.7, s * 1.1, s * 0.15), UI["green"], lw)
    flat(ctx, rrect(cx - s * 0.7, cy - s * 0.4, s * 0.5, s * 0.6, s * 0.08), WHITE)
    person(ctx, cx - s * 0.45, cy - s * 0.1, s * 0.22, UI["orange"])
    for i in range(3):
        flat(ctx, rrect(cx - s * 0.05, cy - s * 0.3 + i * s * 0.22, s * 0.7, s * 0.1, s * 0.05), lighter(UI["green"], 0.6))
    ctx.save()
    toon(ctx, rrect(cx - s * 0.2, cy + s * 0.2, s * 0.4, s * 0.25, s * 0.05), UI["gold"], lw * 0.6, gloss=0)
    ctx.restore()


def mystery_box(ctx, cx, cy, s, open_=False):
    lw = _lw(s)
    body_col, lid_col = UI["purple"], lighter(UI["purple"], 0.2)
    if open_:
        glow(ctx, cx, cy - s * 0.3, s * 1.0, UI["yellow"], 0.9)
        for a in range(-60, 61, 30):
            r = math.radians(a - 90)
            line(ctx, [(cx, cy - s * 0.2), (cx + math.cos(r) * s * 0.95, cy - s * 0.2 + math.sin(r) * s * 0.95)],
                 UI["yellow"], lw)
    toon(ctx, rrect(cx - s * 0.7, cy - s * 0.15, s * 1.4, s * 0.95, s * 0.1), body_col, lw)
    toon(ctx, rrect(cx - s * 0.12, cy - s * 0.15, s * 0.24, s * 0.95, 1), UI["yellow"], lw * 0.7, gloss=0)
    if open_:
        ctx.save()
        ctx.translate(cx - s * 0.75, cy - s * 0.3)
        ctx.rotate(-0.6)
        toon(ctx, rrect(-s * 0.05, -s * 0.2, s * 1.6, s * 0.35, s * 0.08), lid_col, lw)
        ctx.restore()
    else:
        toon(ctx, rrect(cx - s * 0.8, cy - s * 0.42, s * 1.6, s * 0.35, s * 0.08), lid_col, lw)
        toon(ctx, rrect(cx - s * 0.12, cy - s * 0.42, s * 0.24, s * 0.35, 1), UI["yellow"], lw * 0.7, gloss=0)
        for d in (-1, 1):
            toon(ctx, ellipse(cx + d * s * 0.25, cy - s * 0.58, s * 0.25, s * 0.15), UI["yellow"], lw * 0.7)
        text(ctx, "?", cx + s * 0.42, cy + s * 0.35, s * 0.6, WHITE, INK)
