"""Drawing of the menu screens' pieces, shared by the sheets that carry them."""
import math

from art import icons, rig, ui
from art.palette import INK, UI, WHITE, hexc, darker, lighter, mix
from art.shapes import LW, circle, ellipse, flat, glow, line, poly, rrect, star, stroke, toon, vgradient



def portrait(ctx, w, h, who):
    k = min(w / rig.FRAME_W, h / rig.FRAME_H)
    ctx.save()
    ctx.translate((w - rig.FRAME_W * k) / 2, (h - rig.FRAME_H * k) / 2)
    ctx.scale(k, k)
    pose = dict(rig.STANDING)
    pose.update(arm_f=150, elbow=25, mouth="grin", look=(0.2, 0.1))
    rig.draw(ctx, rig.FRAME_W, rig.FRAME_H, who, pose)
    ctx.restore()


def _edge(ctx, w, h):
    t = 26
    for rect in ((0, 0, w, t), (0, h - t, w, t), (0, 0, t, h), (w - t, 0, t, h)):
        toon(ctx, rrect(*rect, 6), UI["wood"], LW, gloss=0.1)
    for x, y in ((t / 2, t / 2), (w - t / 2, t / 2), (t / 2, h - t / 2), (w - t / 2, h - t / 2)):
        toon(ctx, circle(x, y, 18), UI["gold"], LW)


def _light(ctx, w, h):
    glow(ctx, w / 2, h / 2, w / 2, hexc("fff6c8"), 0.9)
    for i in range(12):
        a = i * math.pi / 6
        ctx.save()
        ctx.new_path()
        ctx.move_to(w / 2, h / 2)
        ctx.arc(w / 2, h / 2, w * 0.48, a, a + 0.22)
        ctx.close_path()
        ctx.set_source_rgba(1, 1, 0.8, 0.25)
        ctx.fill()
        ctx.restore()


def _top(ctx, w, h, color=UI["wood"]):
    ui.plank_bar(ctx, w, h, color)


def _mode_button(ctx, w, h, color, kind):
    ui.button(ctx, w, h, color)
    cx, cy, s = h * 0.55, h / 2 - 3, h * 0.32
    if kind == "arcade":
        toon(ctx, poly([(cx - s * 0.1, cy + s), (cx - s * 0.1, cy - s), (cx + s * 0.9, cy - s * 0.6),
                        (cx - s * 0.1, cy - s * 0.2)], 0.1), UI["red"], LW)
        line(ctx, [(cx - s * 0.1, cy + s), (cx - s * 0.1, cy - s)], INK, 4)
    else:
        stroke(ctx, ellipse(cx - s * 0.35, cy, s * 0.45, s * 0.35), INK, s * 0.3)
        stroke(ctx, ellipse(cx + s * 0.35, cy, s * 0.45, s * 0.35), INK, s * 0.3)
        stroke(ctx, ellipse(cx - s * 0.35, cy, s * 0.45, s * 0.35), UI["yellow"], s * 0.14)
        stroke(ctx, ellipse(cx + s * 0.35, cy, s * 0.45, s * 0.35), UI["yellow"], s * 0.14)


def _icon_round(ctx, w, h, color, fn, *args):
    ui.round_button(ctx, w, h, color)
    fn(ctx, w / 2, h / 2, w * 0.28, *args)


def _box(ctx, w, h, color=UI["panel"]):
    ui.frame_box(ctx, w, h, color, UI["wood"], 24)


def _track(ctx, w, h):
    toon(ctx, rrect(3, 3, w - 6, h - 6, (h - 6) / 2), hexc("3b3f48"), LW, gloss=0)
    toon(ctx, circle(w - h / 2, h / 2, h * 0.38), UI["green"], LW, gloss=0.5)


def _aero(ctx, w, h):
    icons.arrow(ctx, w / 2, h / 2, w * 0.42, UI["orange"], 1)


def _buttons_pic(ctx, w, h):
    for i, d in enumerate((-1, 1)):
        cx = w * (0.28 + 0.44 * i)
        toon(ctx, circle(cx, h / 2, h * 0.4), UI["green"] if d < 0 else UI["blue"], LW)
        icons.arrow(ctx, cx, h / 2, h * 0.22, WHITE, d)


def _board(ctx, w, h):
    ui.board(ctx, w, h, UI["wood"], UI["wood_dark"], True, 30)


def _row(ctx, w, h):
    ui.frame_box(ctx, w, h, UI["cream"], UI["orange"], 20)


def _slot(ctx, w, h, lit):
    if lit:
        glow(ctx, w / 2, h / 2, w * 0.55, UI["yellow"], 0.8)
    ui.frame_box(ctx, w, h, WHITE, UI["green"] if lit else UI["wood"], 18)


def _plaque(ctx, w, h, color=UI["orange"]):
    ui.ribbon(ctx, w, h, color)


def _daily_board(ctx, w, h, color):
    ui.board(ctx, w, h, color, UI["cream"], True, 28)


def _shine(ctx, w, h):
    glow(ctx, w / 2, h / 2, w / 2, UI["yellow"], 0.8)
    for i in range(4):
        toon(ctx, star(w * (0.2 + 0.2 * i), h * (0.25 + 0.15 * (i % 2)), 10, 4), WHITE, 1.5, shade=0, gloss=0)


def _pedestal(ctx, w, h):
    toon(ctx, ellipse(w / 2, h * 0.35, w * 0.46, h * 0.25), UI["purple"], LW)
    toon(ctx, rrect(w * 0.08, h * 0.35, w * 0.84, h * 0.5, 16), darker(UI["purple"], 0.8), LW, gloss=0)
    toon(ctx, ellipse(w / 2, h * 0.35, w * 0.46, h * 0.25), lighter(UI["purple"], 0.2), LW, gloss=0.3)



__all__ = [n for n in dir() if not n.startswith("__")]
