"""Hazards: the crate, the electric trap, the black hole, fireballs and the rolling bomb."""
import math

from art import icons
from art.palette import INK, UI, WHITE, hexc, darker, lighter
from art.platforms import TILE
from art.shapes import LW, circle, ellipse, eye, flat, glow, line, poly, rrect, star, stroke, toon
from sheets import frame, picture

SHEET = "objects/obstacles/obstacles.plist"


def _wide_box(ctx, w, h):
    """Two crates side by side: the box is two tiles wide."""
    for i, col in enumerate((UI["wood"], darker(UI["wood"], 0.92))):
        icons.crate(ctx, w * (0.27 + 0.46 * i), h / 2, min(w / 2, h) * 0.5 - 1, col)


def _trap(ctx, w, h, on):
    cx, cy = w / 2, h / 2
    if on:
        glow(ctx, cx, cy, w * 0.5, hexc("7ff9ff"), 0.8)
    toon(ctx, circle(cx, cy, w * 0.3), hexc("5b6b7b"), LW)
    for a in range(0, 360, 45):
        r = math.radians(a)
        toon(ctx, circle(cx + math.cos(r) * w * 0.3, cy + math.sin(r) * w * 0.3, w * 0.06), hexc("9aa4b0"), LW * 0.6,
             gloss=0)
    toon(ctx, circle(cx, cy, w * 0.16), UI["yellow"] if on else hexc("8a7a2a"), LW * 0.8)
    if on:
        for a in range(20, 360, 72):
            r = math.radians(a)
            pts = [(cx + math.cos(r) * w * 0.2, cy + math.sin(r) * w * 0.2)]
            for k in (0.3, 0.38, 0.47):
                rr = r + (0.18 if k == 0.38 else -0.1)
                pts.append((cx + math.cos(rr) * w * k, cy + math.sin(rr) * w * k))
            line(ctx, pts, hexc("39c0ff"), 5)
            line(ctx, pts, WHITE, 2)


def _hole(ctx, w, h, k):
    """A swirling vortex with a cheeky face; k turns the spiral arms."""
    cx, cy = w / 2, h / 2
    rot = (k - 1) * 2 * math.pi / 9
    glow(ctx, cx, cy, w * 0.5, hexc("b388ff"), 0.55)
    toon(ctx, circle(cx, cy, w * 0.36), hexc("5a189a"), LW, shade=0.8, gloss=0)
    for i in range(4):
        a0 = rot + i * math.pi / 2
        pts = []
        for j in range(14):
            t = j / 13.0
            r = w * (0.08 + 0.3 * t)
            a = a0 + t * 2.4
            pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
        line(ctx, pts, hexc("9d4edd"), 7 - 3 * (i % 2))
        line(ctx, pts, hexc("e0aaff"), 2)
    toon(ctx, circle(cx, cy, w * 0.2), hexc("10002b"), LW * 0.8, shade=0, gloss=0)
    for d in (-1, 1):
        eye(ctx, cx + d * w * 0.075, cy - w * 0.04, w * 0.055, (0.3 * math.sin(k * 2.1), 0.3), lid=0.2)
    ctx.save()
    ctx.new_path()
    ctx.arc(cx, cy + w * 0.05, w * 0.08, 0.15 * math.pi, 0.85 * math.pi)
    ctx.set_line_width(2.5)
    ctx.set_source_rgb(*WHITE)
    ctx.stroke()
    ctx.restore()


def _fireball(ctx, w, h, k):
    cx = w / 2
    cy = h * 0.7
    r = w * 0.3
    t = (k - 1) / 4.0
    for col, sc in ((hexc("d62828"), 1.0), (hexc("f77f00"), 0.72), (hexc("fcbf49"), 0.45)):
        wob = math.sin(2 * math.pi * t) * 4 * sc
        pts = [(cx - r * sc, cy), (cx - r * 0.6 * sc + wob, cy - h * 0.35 * sc), (cx - r * 0.2 * sc, cy - h * 0.45 * sc),
               (cx + wob * 0.5, cy - h * 0.65 * sc), (cx + r * 0.3 * sc, cy - h * 0.4 * sc),
               (cx + r * 0.6 * sc - wob, cy - h * 0.5 * sc), (cx + r * sc, cy), (cx, cy + r * sc)]
        toon(ctx, poly(pts, 0.6), col, LW if sc == 1.0 else 0, shade=0.9, gloss=0)
    toon(ctx, circle(cx, cy, r * 0.55), hexc("8a3a1a"), LW * 0.8)
    for d in (-1, 1):
        flat(ctx, ellipse(cx + d * r * 0.2, cy - r * 0.05, r * 0.1, r * 0.14), WHITE)


def _bomb(ctx, w, h):
    icons.bomb(ctx, w / 2, h / 2 + 2, w * 0.45)


def frames():
    out = [frame("static_box.png", TILE * 2, TILE * 1.6, _wide_box),
           frame("electric_trap_on.png", 96, 96, _trap, True),
           frame("electric_trap_off.png", 96, 96, _trap, False),
           frame("Bomb_1.png", 64, 64, _bomb)]
    for k in (1, 2, 3):
        out.append(frame("black_hole_enemy_%d.png" % k, 120, 120, _hole, k))
    for k in range(1, 5):
        out.append(frame("objects/obstacles/fireball_%d.png" % k, 64, 110, _fireball, k))
    return out


def files():
    return [picture("objects/obstacles/fireball_%d.png" % k, 64, 110, _fireball, k) for k in range(1, 5)]
