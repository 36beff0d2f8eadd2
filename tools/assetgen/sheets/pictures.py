"""Loose pictures opened by path: screen backgrounds, the splash, checkpoint pictures and banner,
the superman cape, the jetpack flame, the hamster balls and the full-screen hints."""
import math

import cairo

from art import backdrop, icons, rig, ui
from art.palette import INK, THEMES, UI, WHITE, hexc, darker, lighter, mix
from art.shapes import LW, circle, ellipse, flat, glow, line, poly, rrect, star, stroke, text, toon, vgradient
from sheets import picture
from sheets._stage import checkpoint_picture

SHEET = None
TILE = 256


def _tile_bg(ctx, w, h, base, accent, kind):
    ui.tiled_pattern(ctx, w, h, base, accent, kind)


def _splash(ctx, w, h):
    vgradient(ctx, 0, 0, w, h, hexc("5ab8f5"), hexc("fde4c3"))
    for i in range(16):
        a = i * math.pi / 8
        ctx.save()
        ctx.new_path()
        ctx.move_to(w / 2, h * 0.32)
        ctx.arc(w / 2, h * 0.32, h, a, a + math.pi / 16)
        ctx.close_path()
        ctx.set_source_rgba(1, 1, 1, 0.12)
        ctx.fill()
        ctx.restore()
    for cx, cy, s in ((0.15, 0.1, 70), (0.85, 0.2, 60), (0.2, 0.55, 50)):
        backdrop.cloud(ctx, w * cx, h * cy, s)
    # the burner's glow at the top and a shaft of platforms below
    from art import platforms
    for row, (x0, n, kind) in enumerate(((40, 4, "plain"), (380, 4, "ice"), (120, 3, "sand"), (450, 3, "appear"))):
        y = h * (0.58 + 0.1 * row)
        for i in range(n):
            pos = "left" if i == 0 else ("right" if i == n - 1 else "middle")
            platforms.slab(ctx, x0 + i * 76.8, y, 76.8, 76.8, kind, pos)
    # logo: a big cookie badge with stars
    glow(ctx, w / 2, h * 0.3, 260, UI["yellow"], 0.7)
    toon(ctx, circle(w / 2, h * 0.3, 170), UI["orange"], LW * 2, shade=0.8)
    toon(ctx, circle(w / 2, h * 0.3, 140), hexc("fff1cf"), LW * 1.5, shade=0.9, gloss=0)
    ctx.save()
    ctx.translate(w / 2 - rig.FRAME_W * 1.1, h * 0.3 - rig.FRAME_H * 1.15)
    ctx.scale(2.2, 2.2)
    pose = dict(rig.FALLING)
    pose["mouth"] = "grin"
    rig.draw(ctx, rig.FRAME_W, rig.FRAME_H, "mungo", pose)
    ctx.restore()
    for i, who in enumerate(("rusko", "pipkin", "hank", "dottie", "barley", "nimbo", "bobbin")):
        ctx.save()
        x = 30 + i * (w - 60) / 6.0
        ctx.translate(x - rig.FRAME_W * 0.45, h * 0.52 + (i % 2) * 40 - rig.FRAME_H * 0.45)
        ctx.scale(0.9, 0.9)
        rig.draw(ctx, rig.FRAME_W, rig.FRAME_H, who, rig.run_pose(i / 7.0))
        ctx.restore()
    for i in range(6):
        a = i * math.pi / 3 + 0.3
        icons.star_icon(ctx, w / 2 + math.cos(a) * 200, h * 0.3 + math.sin(a) * 200, 20)
    # the game's name (a proper name, the same in every language)
    _logo_word(ctx, "Mungo's", w / 2, h * 0.075, 92, UI["orange"])
    _logo_word(ctx, "Dazaduvad", w / 2, h * 0.145, 74, UI["yellow"])


def _logo_word(ctx, word, cx, cy, size, color):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-0.04)
    text(ctx, word, 4, 6, size, darker(color, 0.55), INK, size * 0.2)
    text(ctx, word, 0, 0, size, color, INK, size * 0.16)
    ctx.restore()


def _banner(ctx, w, h):
    ui.ribbon(ctx, w, h, UI["green"])
    for d in (-1, 1):
        cx = w / 2 + d * w * 0.22
        line(ctx, [(cx - 12, h * 0.68), (cx - 12, h * 0.12)], INK, 5)
        for j in range(3):
            for i in range(3):
                col = INK if (i + j) % 2 == 0 else WHITE
                flat(ctx, rrect(cx - 10 + i * 9, h * 0.12 + j * 9, 9, 9, 0), col)
        stroke(ctx, rrect(cx - 10, h * 0.12, 27, 27, 1), INK, 2)
    icons.star_icon(ctx, w / 2, h * 0.38, h * 0.26)


def _cape(ctx, w, h, k):
    icons.cape(ctx, w / 2, h / 2, w * 0.45, (k - 1) / 10.0)


def _flame(ctx, w, h, k):
    sc = 1.0 if k == 1 else 0.8
    for col, f in ((UI["red"], 1.0), (UI["orange"], 0.7), (UI["yellow"], 0.4)):
        pts = [(w / 2 - w * 0.35 * f, h * 0.05), (w / 2 + w * 0.35 * f, h * 0.05),
               (w / 2 + w * 0.12 * f, h * (0.05 + 0.9 * f * sc)), (w / 2, h * (0.05 + 0.95 * f * sc)),
               (w / 2 - w * 0.12 * f, h * (0.05 + 0.9 * f * sc))]
        toon(ctx, poly(pts, 0.6), col, LW if f == 1.0 else 0, shade=0.9, gloss=0)


def _ball(ctx, w, h, kind):
    icons.hamster_ball(ctx, w / 2, h / 2, w * 0.5 - 2, kind)


def _hint(ctx, w, h, kind):
    """Full-screen first-time hints: a hand tapping where to go, without words."""
    if kind == "inventory":
        for i in range(3):
            x = w * (0.25 + 0.25 * i)
            ctx.save()
            ctx.translate(x - 60, h * 0.35)
            ui.frame_box(ctx, 120, 120, WHITE, UI["green"] if i == 0 else UI["wood"], 16)
            ctx.restore()
        target = (w * 0.25, h * 0.35 + 60)
        icons.sneaker(ctx, w * 0.5, h * 0.62, 60, UI["blue"], WHITE)
        _curve_arrow(ctx, (w * 0.5, h * 0.55), target)
        _hand(ctx, w * 0.5 + 30, h * 0.66)
    else:
        ctx.save()
        ctx.translate(w * 0.15, h * 0.3)
        ui.button(ctx, 240, 90, UI["purple"], icons.thunderbolt, "left")
        ctx.restore()
        ctx.save()
        ctx.translate(w * 0.55, h * 0.3)
        ui.button(ctx, 240, 90, UI["blue"], icons.sneaker, "left", UI["orange"], WHITE)
        ctx.restore()
        _curve_arrow(ctx, (w * 0.5, h * 0.55), (w * 0.27, h * 0.3 + 90))
        _curve_arrow(ctx, (w * 0.5, h * 0.55), (w * 0.67, h * 0.3 + 90))
        _hand(ctx, w * 0.5, h * 0.6)


def _curve_arrow(ctx, a, b):
    mx, my = (a[0] + b[0]) / 2 + 40, (a[1] + b[1]) / 2
    for col, lw in ((INK, 16), (UI["yellow"], 9)):
        ctx.save()
        ctx.new_path()
        ctx.move_to(*a)
        ctx.curve_to(mx, my, mx, my, b[0], b[1] + 26)
        ctx.set_line_width(lw)
        ctx.set_line_cap(1)
        ctx.set_source_rgb(*col)
        ctx.stroke()
        ctx.restore()
    toon(ctx, poly([(b[0], b[1]), (b[0] - 22, b[1] + 34), (b[0] + 22, b[1] + 34)], 0.1), UI["yellow"], LW)


def _hand(ctx, x, y):
    toon(ctx, rrect(x - 12, y - 60, 24, 70, 12), hexc("ffd9b3"), LW)
    toon(ctx, rrect(x - 30, y - 5, 64, 60, 24), hexc("ffd9b3"), LW)
    toon(ctx, rrect(x - 30, y + 50, 64, 26, 6), UI["blue"], LW, gloss=0)


def _spark(ctx, w, h):
    glow(ctx, w / 2, h / 2, w / 2, WHITE, 1.0)


CHECKPOINT_JPGS = (("Pirate", "pirate"), ("Stone_age", "stone_age"), ("Egypotion_Desert", "egyptian"),
                   ("food_factory", "food_factory"), ("Futuristic-city", "futuristic"))


def files():
    out = [
        picture("user_interface/background_screens/bg01.png", TILE, TILE, _tile_bg, hexc("ffb347"), hexc("fff1cf"), "dots"),
        picture("user_interface/background_screens/bg02.png", TILE, TILE, _tile_bg, hexc("6fc3ee"), WHITE, "stars"),
        picture("user_interface/background_screens/bg03.png", TILE, TILE, _tile_bg, hexc("9b5de5"), hexc("ffd6f5"),
                "stripes"),
        picture("bg03.png", TILE, TILE, _tile_bg, hexc("9b5de5"), hexc("ffd6f5"), "stripes"),
        picture("user_interface/splash/splash.jpg", 768, 1024, _splash),
        picture("checkpoint/check_point.png", 460, 130, _banner),
        picture("user_interface/inventory_screen/selection_text.png", 768, 1024, _hint, "inventory"),
        picture("user_interface/shop_screen/boster_gadet_text.png", 768, 1024, _hint, "shop"),
    ]
    out.append(picture("exploding_ring_spark.png", 32, 32, _spark))
    out += [picture("checkpoint/%s.jpg" % n, 460, 560, checkpoint_picture, t) for n, t in CHECKPOINT_JPGS]
    out += [picture("characters/cape_animation/superman_cape%04d.png" % k, 135, 150, _cape, k) for k in range(1, 11)]
    out += [picture("characters/jetpack_fire/jetpack_fire_%d.png" % k, 50, 90, _flame, k) for k in (1, 2)]
    out += [picture("characters/hamster_animation/hamster_ball-%s.png" % k, 200, 200, _ball, k)
            for k in ("plastic", "wired", "steel")]
    return out
