"""Pictures of the stage and checkpoint screens, shared by the stage sheet and the loose checkpoint files."""
import math

import cairo

from art import backdrop, icons, platforms, rig, ui
from art.palette import INK, THEMES, UI, WHITE, hexc, darker, lighter, mix
from art.platforms import TILE
from art.shapes import LW, circle, ellipse, flat, glow, line, poly, rrect, star, stroke, toon

THEME_OF_MAP = {"pirate": "pirate", "stone": "stone_age", "egyptian": "egyptian", "food": "food_factory",
                "futuristic": "futuristic"}


def scene(ctx, w, h, theme, radius=24):
    """A small picture of a stage: its sky, a wall at each side and a few platforms."""
    ctx.save()
    ctx.new_path()
    rrect(4, 4, w - 8, h - 8, radius)(ctx)
    ctx.clip()
    ctx.save()
    ctx.scale(w / 768.0, h / 1024.0 * (w / h) * (1024.0 / 768.0) if h < w else h / 1024.0)
    backdrop.sky(ctx, 768, 1024, theme)
    ctx.restore()
    k = h / 300.0
    for side in (0, 1):
        ctx.save()
        ctx.translate(0 if side == 0 else w - 46 * k, 0)
        ctx.scale(46 * k / 110.0, k)
        for j in range(int(300 / 256.0) + 2):
            ctx.save()
            ctx.translate(0, j * 256)
            backdrop.wall_column(ctx, 110, 256, theme)
            ctx.restore()
        ctx.restore()
    kinds = {"pirate": "plain", "stone_age": "break", "egyptian": "sand", "food_factory": "wafer",
             "futuristic": "move"}
    for row, (x0, n) in enumerate(((0.2, 3), (0.5, 3), (0.15, 2))):
        y = h * (0.3 + 0.25 * row)
        tw = w * 0.14
        for i in range(n):
            pos = "left" if i == 0 else ("right" if i == n - 1 else "middle")
            platforms.slab(ctx, w * x0 + i * tw, y - tw / 2, tw, tw, kinds[theme], pos)
    ctx.restore()
    stroke(ctx, rrect(4, 4, w - 8, h - 8, radius), INK, LW * 1.3)


def map_button(ctx, w, h, key):
    toon(ctx, rrect(2, 6, w - 4, h - 8, 28), darker(UI["wood"], 0.6), LW, shade=0, gloss=0)
    toon(ctx, rrect(2, 2, w - 4, h - 8, 28), UI["wood"], LW, gloss=0.1)
    ctx.save()
    ctx.translate(12, 12)
    scene(ctx, w - 24, h - 30, THEME_OF_MAP[key], 18)
    ctx.restore()


def checkpoint_picture(ctx, w, h, theme):
    ctx.set_source_rgb(*THEMES[theme]["sky"][1])
    ctx.paint()
    scene(ctx, w, h, theme, 2)


def bubble(ctx, w, h):
    ui.speech_bubble(ctx, w, h, WHITE, "left")


def round_bubble(ctx, w, h):
    toon(ctx, circle(w / 2, h / 2, w * 0.46), lighter(UI["sky"], 0.5), LW, shade=0.9, gloss=0.6)


def border_strip(ctx, w, h):
    ui.plank_bar(ctx, w, h, UI["wood"])


def side_arrow(ctx, w, h, d):
    ui.round_button(ctx, w, w, UI["orange"])
    icons.arrow(ctx, w / 2, w / 2, w * 0.3, WHITE, d)


def photo_frame(ctx, w, h):
    """A gold picture frame with an open window."""
    def ring(c):
        c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        rrect(3, 3, w - 6, h - 6, 10)(c)
        rrect(22, 22, w - 44, h - 44, 6)(c)
    toon(ctx, ring, UI["gold"], LW * 1.2, shade=0.8, gloss=0)
    for x, y in ((12, 12), (w - 12, 12), (12, h - 12), (w - 12, h - 12)):
        toon(ctx, circle(x, y, 6), UI["red"], LW * 0.6, gloss=0)


def kind_picture(ctx, w, h, kind):
    """What a checkpoint brings, shown inside its frame."""
    toon(ctx, rrect(3, 3, w - 6, h - 6, 10), hexc("dff3ff"), LW * 0.8, shade=0.95, gloss=0)
    tw = w / 3.4
    y = h / 2 - tw / 2
    x0 = (w - 3 * tw) / 2
    if kind == "conveyer_belt":
        for i, pos in enumerate(("left", "middle", "right")):
            platforms.belt(ctx, x0 + i * tw, y, tw, tw, pos, 0.3)
        return
    if kind == "ladder":
        platforms.slab(ctx, x0, y - tw * 0.3, tw, tw, "plain", "left")
        platforms.slab(ctx, x0 + 2 * tw, y - tw * 0.3, tw, tw, "plain", "right")
        platforms.ladder(ctx, x0 + tw, 8, tw, h - 16)
        return
    if kind == "light":
        for i in range(3):
            ctx.save()
            ctx.translate(x0 + i * tw, y + tw * 0.2)
            glow(ctx, tw / 2, tw * 0.3, tw * 0.5, hexc("7ff9ff"), 0.7)
            line(ctx, [(0, tw * 0.3), (tw * 0.25, tw * 0.2), (tw * 0.5, tw * 0.4), (tw * 0.75, tw * 0.2), (tw, tw * 0.3)],
                 hexc("39c0ff"), 5)
            ctx.restore()
        for x in (x0 - 6, x0 + 3 * tw + 6):
            toon(ctx, rrect(x - 6, y, 12, tw * 0.9, 5), hexc("5b6b7b"), LW * 0.8)
            toon(ctx, circle(x, y + 6, 7), UI["red"], LW * 0.6, gloss=0.5)
        return
    slab_kind = {"tiles-1": "ice", "tiles-2": "sand", "tiles-3": "move", "tiles-4": "appear", "breaking": "break"}[kind]
    for i, pos in enumerate(("left", "middle", "right")):
        platforms.slab(ctx, x0 + i * tw, y, tw, tw, slab_kind, pos, ghost=(kind == "tiles-4" and i == 1))
    if kind == "tiles-3":
        for d in (-1, 1):
            icons.arrow(ctx, w / 2 + d * w * 0.32, h * 0.22, h * 0.12, UI["purple"], d)


CHECKPOINT_KINDS = ("breaking", "conveyer_belt", "ladder", "light", "tiles-1", "tiles-2", "tiles-3", "tiles-4")
