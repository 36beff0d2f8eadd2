"""Platform slabs shared by the platform sheet and the level tile set.

A tile is 76.8 points square; the walkable slab is centred vertically (the body is a thin box
through the tile centre). pos: "left", "middle", "right" or "single" shapes the rounded ends.
"""
import math

from art.palette import INK, UI, WHITE, hexc, darker, lighter, mix
from art.shapes import LW, circle, ellipse, flat, glow, line, poly, rrect, star, stroke, toon

TILE = 76.8
SLAB = 26.0

KINDS = {
    "plain": (hexc("8bc34a"), hexc("a0673a")),      # grass top, soil
    "ice": (hexc("c9f2ff"), hexc("7fcdf0")),
    "sand": (hexc("8a5a2e"), hexc("6b4220")),       # mud
    "appear": (hexc("ffd43b"), hexc("e09a1e")),
    "break": (hexc("d9b38c"), hexc("a07850")),
    "wafer": (hexc("f2c26b"), hexc("c98a3a")),
    "move": (hexc("9b5de5"), hexc("6a3bb0")),
    "blocker": (hexc("c0c8d0"), hexc("7a8590")),
}


def slab_rect(x, y, w, h, pos):
    top = y + (h - SLAB) / 2
    l = x + (4 if pos in ("left", "single") else -1)
    r = x + w - (4 if pos in ("right", "single") else -1)
    return l, top, r - l, SLAB


def slab(ctx, x, y, w, h, kind="plain", pos="middle", ghost=False):
    top_col, body_col = KINDS.get(kind, KINDS["plain"])
    l, t, sw, sh = slab_rect(x, y, w, h, pos)
    rad = sh * 0.45 if pos != "middle" else 2
    if ghost:
        ctx.save()
        ctx.new_path()
        rrect(l, t, sw, sh, rad)(ctx)
        ctx.set_source_rgba(*lighter(top_col, 0.5), 0.35)
        ctx.fill_preserve()
        ctx.set_dash([6, 4])
        ctx.set_line_width(2.5)
        ctx.set_source_rgba(*INK, 0.6)
        ctx.stroke()
        ctx.restore()
        return
    toon(ctx, rrect(l, t, sw, sh, rad), body_col, LW, gloss=0)
    if kind == "ice":
        toon(ctx, rrect(l, t, sw, sh * 0.55, rad), top_col, LW * 0.8, gloss=0.6)
        for i in range(2):
            line(ctx, [(l + sw * (0.2 + 0.45 * i), t + sh * 0.75), (l + sw * (0.32 + 0.45 * i), t + sh * 0.6)],
                 WHITE, 2)
        for i in range(3):
            x0 = l + sw * (0.15 + 0.3 * i)
            toon(ctx, poly([(x0, t + sh), (x0 + 6, t + sh), (x0 + 3, t + sh + 8)]), lighter(body_col, 0.4), 1.5, gloss=0)
    elif kind == "sand":
        toon(ctx, poly([(l, t + sh * 0.5), (l + sw * 0.2, t - 2), (l + sw * 0.45, t + 2), (l + sw * 0.7, t - 3),
                        (l + sw, t + 1), (l + sw, t + sh * 0.5)], 0.6), top_col, LW * 0.8, gloss=0.25)
        for dx in (0.25, 0.6, 0.85):
            flat(ctx, circle(l + sw * dx, t + sh * 0.3, 2.2), lighter(top_col, 0.3))
    elif kind == "break":
        toon(ctx, rrect(l, t, sw, sh * 0.45, rad), top_col, LW * 0.8, gloss=0.2)
        line(ctx, [(l + sw * 0.5, t), (l + sw * 0.42, t + sh * 0.4), (l + sw * 0.58, t + sh * 0.6),
                   (l + sw * 0.48, t + sh)], INK, 2.2)
    elif kind == "wafer":
        toon(ctx, rrect(l, t, sw, sh, rad), top_col, LW, gloss=0.2)
        for i in range(1, 4):
            line(ctx, [(l + sw * i / 4, t + 3), (l + sw * i / 4, t + sh - 3)], darker(top_col, 0.75), 1.8)
        line(ctx, [(l + 3, t + sh / 2), (l + sw - 3, t + sh / 2)], darker(top_col, 0.75), 1.8)
    elif kind == "blocker":
        toon(ctx, rrect(l, t, sw, sh, rad), body_col, LW, gloss=0.3)
        for i in range(4):
            x0 = l + sw * i / 4
            flat(ctx, poly([(x0, t + sh), (x0 + sw / 8, t), (x0 + sw / 4, t), (x0 + sw / 8, t + sh)]), UI["yellow"])
        stroke(ctx, rrect(l, t, sw, sh, rad), INK, LW)
    else:
        toon(ctx, rrect(l, t, sw, sh * 0.42, rad), top_col, LW * 0.8, gloss=0.3)
        if kind == "plain":
            for i in range(4):
                gx = l + sw * (0.12 + 0.25 * i)
                flat(ctx, poly([(gx, t + sh * 0.4), (gx + 3, t + sh * 0.62), (gx + 6, t + sh * 0.4)]), top_col)
        for dx in (0.3, 0.7):
            flat(ctx, circle(l + sw * dx, t + sh * 0.72, 2.0), darker(body_col, 0.8))


def belt(ctx, x, y, w, h, pos, phase):
    """A conveyor belt tile; phase in [0, 1) moves the arrows and the roller spokes."""
    l, t, sw, sh = slab_rect(x, y, w, h, pos)
    rad = sh / 2 if pos != "middle" else 2
    toon(ctx, rrect(l, t, sw, sh, rad), hexc("3b3f48"), LW, gloss=0)
    flat(ctx, rrect(l + 2, t + 3, sw - 4, sh - 6, max(1, rad - 3)), hexc("565c68"))
    ctx.save()
    ctx.new_path()
    rrect(l + 2, t + 3, sw - 4, sh - 6, max(1, rad - 3))(ctx)
    ctx.clip()
    period = w / 2.0
    x0 = x - period + (phase * period)
    while x0 < x + w + period:
        cx, cy = x0, t + sh / 2
        flat(ctx, poly([(cx - 7, cy - 6), (cx + 1, cy - 6), (cx + 9, cy), (cx + 1, cy + 6), (cx - 7, cy + 6),
                        (cx + 1, cy)]), UI["yellow"])
        x0 += period
    ctx.restore()
    ends = {"left": [l + sh / 2], "right": [l + sw - sh / 2], "single": [l + sh / 2, l + sw - sh / 2]}.get(pos, [])
    for ex in ends:
        toon(ctx, circle(ex, t + sh / 2, sh * 0.42), hexc("9aa4b0"), LW * 0.8, gloss=0)
        a = phase * 2 * math.pi
        for k in range(3):
            b = a + k * 2 * math.pi / 3
            line(ctx, [(ex, t + sh / 2), (ex + math.cos(b) * sh * 0.32, t + sh / 2 + math.sin(b) * sh * 0.32)],
                 INK, 2)


def ladder(ctx, x, y, w, h):
    for lx in (x + w * 0.22, x + w * 0.78):
        toon(ctx, rrect(lx - 4, y, 8, h, 3), UI["wood"], LW * 0.8, gloss=0)
    for i in range(3):
        ry = y + h * (i + 0.5) / 3
        toon(ctx, rrect(x + w * 0.2, ry - 3, w * 0.6, 6, 3), lighter(UI["wood"], 0.1), LW * 0.7, gloss=0)
