"""Platform pictures: belts, tunnel buttons and door, appear and cracked tiles, wafers, barrier lights, the fire."""
import math

from art import platforms
from art.palette import INK, UI, WHITE, hexc, darker, lighter, mix
from art.platforms import TILE
from art.shapes import LW, circle, ellipse, flat, glow, line, poly, rrect, star, stroke, toon
from sheets import frame, picture

SHEET = "objects/platforms/platform.plist"
TEXTURE = "objects/platforms/platform.png"

POS = {1: "left", 2: "middle", 3: "right"}
FIRE_W, FIRE_H = 768.0, 170.0


def _belt(ctx, w, h, f, p):
    platforms.belt(ctx, 0, 0, w, h, POS[p], (f - 1) / 4.0)


def _button(ctx, w, h, green):
    platforms.slab(ctx, 0, 0, w, h, "plain", "middle")
    _, t, _, _ = platforms.slab_rect(0, 0, w, h, "middle")
    col = UI["green"] if green else UI["red"]
    toon(ctx, rrect(w * 0.2, t - 8, w * 0.6, 10, 3), hexc("7a8590"), LW * 0.8, gloss=0)
    ctx.save()
    ctx.new_path()
    ctx.arc(w / 2, t - 7, w * 0.22, math.pi, 2 * math.pi)
    ctx.close_path()
    p = ctx.copy_path()
    ctx.restore()
    if green:
        glow(ctx, w / 2, t - 12, w * 0.4, col, 0.6)
    toon(ctx, lambda k: k.append_path(p), col, LW, gloss=0.5)


def _door(ctx, w, h):
    toon(ctx, rrect(4, 4, w - 8, h - 6, 14), hexc("7a4b25"), LW)
    for i in range(3):
        line(ctx, [(8 + (w - 16) * (i + 1) / 4, 10), (8 + (w - 16) * (i + 1) / 4, h - 8)], darker(hexc("7a4b25"), 0.7), 2)
    for yy in (0.25, 0.75):
        toon(ctx, rrect(4, h * yy - 4, w - 8, 8, 2), hexc("5b6b7b"), LW * 0.8, gloss=0)
    toon(ctx, circle(w * 0.75, h * 0.52, 5), UI["gold"], LW * 0.7)
    toon(ctx, poly([(w * 0.5 - 8, h * 0.42), (w * 0.5 + 8, h * 0.42), (w * 0.5, h * 0.34)]), UI["red"], 1.5, gloss=0)


def _appear(ctx, w, h, p):
    platforms.slab(ctx, 0, 0, w, h, "appear", POS[p])
    _, t, _, sh = platforms.slab_rect(0, 0, w, h, POS[p])
    toon(ctx, star(w / 2, t + sh / 2, 8, 3.5), WHITE, 1.5, shade=0, gloss=0)


def _crack_base(ctx, w, h, pos):
    platforms.slab(ctx, 0, 0, w, h, "break", pos)


def _crack_overlay(ctx, w, h):
    platforms.slab(ctx, 0, 0, w, h, "break", "middle")
    _, t, _, sh = platforms.slab_rect(0, 0, w, h, "middle")
    line(ctx, [(w * 0.2, t), (w * 0.3, t + sh * 0.5), (w * 0.22, t + sh)], INK, 2)
    line(ctx, [(w * 0.75, t), (w * 0.68, t + sh * 0.6), (w * 0.8, t + sh)], INK, 2)


def _wafer(ctx, w, h, k):
    """Wafer break frames: 1 whole, then splitting and falling apart."""
    l, t, sw, sh = platforms.slab_rect(0, 0, w, h, "single")
    spread = (k - 1) * 6.0
    turn = (k - 1) * 0.18
    for side in (-1, 1):
        ctx.save()
        ctx.translate(w / 2 + side * (sw / 4 + spread), t + sh / 2 + spread * 0.8)
        ctx.rotate(side * turn)
        ctx.translate(-sw / 4, -sh / 2)
        platforms.slab(ctx, -2, -(h - platforms.SLAB) / 2 + 0, sw / 2 + 4, h, "wafer", "single")
        ctx.restore()
    if k > 1:
        for i in range(k):
            toon(ctx, circle(w * (0.3 + 0.13 * i), t + sh + 6 + spread * (0.5 + i * 0.3), 2.5), hexc("f2c26b"), 1.2,
                 gloss=0)


def _light(ctx, w, h, kind):
    """Electric barrier: the beam per tile and the posts at both ends."""
    if kind == "beam":
        glow(ctx, w / 2, h / 2, h * 0.45, hexc("7ff9ff"), 0.7)
        pts = [(0, h / 2)]
        for i in range(1, 8):
            pts.append((w * i / 8, h / 2 + (7 if i % 2 else -7)))
        pts.append((w, h / 2))
        line(ctx, pts, hexc("39c0ff"), 6)
        line(ctx, pts, WHITE, 2.5)
        return
    outer = kind == "outer"
    toon(ctx, rrect(w / 2 - 8, h * 0.15, 16, h * 0.8, 6), hexc("5b6b7b"), LW)
    toon(ctx, rrect(w / 2 - 13, h * 0.85, 26, 10, 4), hexc("3b3f48"), LW * 0.8, gloss=0)
    col = UI["red"] if outer else UI["yellow"]
    glow(ctx, w / 2, h * 0.22, 18, col, 0.7)
    toon(ctx, circle(w / 2, h * 0.22, 9), col, LW * 0.8, gloss=0.6)


def fire(ctx, w, h, k):
    """The screen burner: a band of fire along the top with tongues licking down; k animates."""
    t = (k - 1) / 9.0
    base = h * 0.25
    layers = ((hexc("d62828"), 1.0, 0.0), (hexc("f77f00"), 0.72, 0.33), (hexc("fcbf49"), 0.45, 0.66))
    for col, scale, off in layers:
        pts = [(0, 0)]
        n = 16
        for i in range(n + 1):
            x = w * i / n
            ph = 2 * math.pi * (t + off) + i * 1.7
            tongue = (h - base) * scale * (0.55 + 0.45 * math.sin(ph) * math.sin(i * 2.3 + 1))
            pts.append((x - w / n * 0.5, base * scale + tongue * 0.3))
            pts.append((x, base * scale + tongue))
        pts.append((w, 0))
        toon(ctx, poly(pts, 0.5), col, LW if col == layers[0][0] else 0, shade=0.9, gloss=0)
    for i in range(6):
        ph = (t * 2 + i / 6.0) % 1.0
        x = w * (i + 0.5) / 6 + math.sin(i * 3 + t * 6) * 20
        y = base + (h - base) * (0.4 + 0.6 * ph)
        flat(ctx, circle(x, y, 4 * (1 - ph) + 1), hexc("fcbf49"), 1 - ph)


def frames():
    out = []
    for f in range(1, 5):
        for p in (1, 2, 3):
            out.append(frame("conveyer_belt_tile_anim%d%d.png" % (f, p), TILE, TILE, _belt, f, p))
    out += [
        frame("objects/platforms/red_such_button.png", TILE, TILE, _button, False),
        frame("objects/platforms/greens_such_button.png", TILE, TILE, _button, True),
        frame("tunnel_door.png", TILE, TILE * 1.5, _door),
        frame("objects/platforms/2_tiles-crack_1.png", TILE, TILE, _crack_base, "left"),
        frame("objects/platforms/2_tiles-crack_2.png", TILE, TILE, _crack_base, "right"),
        frame("objects/platforms/tiles-crack_3.png", TILE, TILE, _crack_overlay),
        frame("objects/platforms/light-3.png", TILE, TILE * 0.6, _light, "beam"),
        frame("objects/platforms/light-2.png", TILE * 0.5, TILE, _light, "inner"),
        frame("objects/platforms/light-4.png", TILE * 0.5, TILE, _light, "inner"),
        frame("light11.png", TILE * 0.5, TILE, _light, "outer"),
        frame("light15.png", TILE * 0.5, TILE, _light, "outer"),
    ]
    for p in (1, 2, 3):
        out.append(frame("objects/platforms/tiles-%d.png" % p, TILE, TILE, _appear, p))
    for k in range(1, 5):
        out.append(frame("wafers-crack-%d.png" % k, TILE, TILE, _wafer, k))
    for k in range(1, 10):
        out.append(frame("objects/platforms/fire_%02d.png" % k, FIRE_W, FIRE_H, fire, k))
    return out


def files():
    """Pictures the game also opens by path."""
    out = [picture("objects/platforms/fire_%02d.png" % k, FIRE_W, FIRE_H, fire, k) for k in range(1, 10)]
    out += [picture("objects/platforms/red_such_button.png", TILE, TILE, _button, False),
            picture("objects/platforms/greens_such_button.png", TILE, TILE, _button, True)]
    out += [picture("objects/platforms/tiles-%d.png" % p, TILE, TILE, _appear, p) for p in (1, 2, 3)]
    out += [picture("objects/platforms/2_tiles-crack_1.png", TILE, TILE, _crack_base, "left"),
            picture("objects/platforms/2_tiles-crack_2.png", TILE, TILE, _crack_base, "right"),
            picture("objects/platforms/tiles-crack_3.png", TILE, TILE, _crack_overlay)]
    out += [picture("objects/platforms/light-%d.png" % n, TILE * (0.5 if n != 3 else 1), TILE * (1 if n != 3 else 0.6),
                    _light, "beam" if n == 3 else "inner") for n in (2, 3, 4)]
    return out
