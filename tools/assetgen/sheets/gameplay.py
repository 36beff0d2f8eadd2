"""The run's own interface: HUD, controls, countdown, timers, revival panel, meal strip, slot machine parts."""
import math

from art import icons, ui
from art.palette import INK, UI, WHITE, hexc, darker, lighter
from art.shapes import LW, circle, ellipse, flat, glow, line, poly, rrect, star, stroke, text, toon
from sheets import frame, picture

SHEET = "user_interface/game_play/gameplaySprites.plist"


def _hud_panel(ctx, w, h):
    """The distance and currency panel at the top right: two rows for the numbers."""
    toon(ctx, rrect(3, 3, w - 6, h - 6, 22), hexc("3b2a20"), LW, shade=0.8, gloss=0.12)
    for i in range(2):
        y = 10 + i * (h - 20) / 2
        flat(ctx, rrect(12, y + 3, w - 70, (h - 20) / 2 - 6, 14), hexc("fff1cf"), 0.92)


def _gadget_box(ctx, w, h):
    """One equipped-gadget slot of the HUD."""
    toon(ctx, rrect(4, 4, w - 8, h - 8, 20), hexc("3b2a20"), LW, shade=0.8, gloss=0.12)
    toon(ctx, rrect(12, 12, w - 24, h - 24, 14), hexc("fff1cf"), LW * 0.7, shade=0.9, gloss=0)


def _meter_sign(ctx, w, h):
    toon(ctx, rrect(3, 3, w - 6, h - 6, 10), UI["blue"], LW)
    for i in range(5):
        x = 10 + (w - 20) * i / 4
        line(ctx, [(x, h - 10), (x, h - (22 if i % 2 == 0 else 16))], WHITE, 2.5)
    icons.arrow(ctx, w / 2, h * 0.38, h * 0.25, UI["yellow"], 1)


def _pause(ctx, w, h):
    ui.round_button(ctx, w, h, UI["orange"])
    for dx in (-0.14, 0.14):
        toon(ctx, rrect(w / 2 + dx * w - w * 0.06, h * 0.3, w * 0.12, h * 0.4, 3), WHITE, LW * 0.8, gloss=0)


def _lr(ctx, w, h, d):
    ui.round_button(ctx, w, h, UI["green"] if d < 0 else UI["blue"])
    icons.arrow(ctx, w / 2, h / 2, w * 0.3, WHITE, d)


def _count(ctx, w, h, n):
    cols = {3: UI["red"], 2: UI["orange"], 1: UI["yellow"], 0: UI["green"]}
    toon(ctx, circle(w / 2, h / 2, w * 0.44), cols[n], LW * 1.5, shade=0.8)
    stroke(ctx, circle(w / 2, h / 2, w * 0.36), WHITE, 4, 0.7)
    if n:
        text(ctx, str(n), w / 2, h / 2 + 2, h * 0.55, WHITE, INK, 8)
    else:
        icons.play(ctx, w / 2 + 6, h / 2, w * 0.3, WHITE)


def _timer_back(ctx, w, h):
    ui.meter_bar(ctx, w, h, None)
    icons.thunderbolt(ctx, w / 2, 14, 10)


def _timer_fill(ctx, w, h):
    toon(ctx, rrect(6, 6, w - 12, h - 12, (w - 12) * 0.45), UI["yellow"], LW * 0.6, gloss=0.4)


def _frost(ctx, w, h):
    import cairo
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0, 0.75, 0.93, 1.0, 0.85)
    g.add_color_stop_rgba(0.6, 0.75, 0.93, 1.0, 0.25)
    g.add_color_stop_rgba(1, 0.75, 0.93, 1.0, 0.0)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(g)
    ctx.fill()
    pts = [(0, 0)]
    n = 24
    for i in range(n + 1):
        x = w * i / n
        pts.append((x, h * (0.22 + 0.12 * math.sin(i * 2.1) + (0.12 if i % 2 else 0))))
    pts.append((w, 0))
    toon(ctx, poly(pts, 0.3), hexc("dff6ff"), LW * 0.8, shade=0.9, gloss=0)
    for i in range(9):
        x = w * (i + 0.5) / 9
        y = h * (0.45 + 0.2 * math.sin(i * 1.3))
        for a in range(3):
            r = math.radians(a * 60)
            line(ctx, [(x - math.cos(r) * 10, y - math.sin(r) * 10), (x + math.cos(r) * 10, y + math.sin(r) * 10)],
                 WHITE, 2.5, 0.8)


def _speed_line(ctx, w, h, k):
    for i in range(5):
        x = w * (0.15 + 0.175 * i)
        ln = h * (0.5 + 0.4 * ((i + k) % 2))
        line(ctx, [(x, h - 4), (x, h - ln)], WHITE, 5, 0.85)
        line(ctx, [(x, h - 4), (x, h - ln * 0.6)], UI["sky"], 2.5, 0.9)


def _dust(ctx, w, h, k):
    t = (k - 1) / 3.0
    for i, (dx, dy) in enumerate(((-0.25, 0.1), (0.0, -0.1), (0.25, 0.12), (-0.05, 0.2))):
        r = w * (0.14 + 0.08 * t) * (1 - 0.15 * i)
        ctx.save()
        ctx.push_group()
        toon(ctx, circle(w / 2 + dx * w * (1 + t), h / 2 + dy * h - t * 8, r), hexc("efe6d6"), LW * 0.6, shade=0.9,
             gloss=0)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(1 - 0.7 * t)
        ctx.restore()


def _revival_panel(ctx, w, h):
    ui.board(ctx, w, h, UI["wood"], UI["panel"])
    for y in (0.18, 0.51, 0.84):
        toon(ctx, rrect(w * 0.16, h * (1 - y) - h * 0.13, w * 0.74, h * 0.26, 18), lighter(UI["panel"], 0.45),
             LW * 0.6, shade=0.95, gloss=0)


def _badge(ctx, w, h):
    toon(ctx, circle(w / 2, h / 2, w * 0.44), UI["red"], LW, shade=0.8)


def _icon_button(ctx, w, h, fn, *args):
    ui.round_button(ctx, w, h, hexc("fff1cf"))
    fn(ctx, w / 2, h / 2, w * 0.32, *args)


def _strip(ctx, w, h):
    toon(ctx, rrect(3, 3, w - 6, h - 6, h * 0.3), hexc("fff1cf"), LW, shade=0.9, gloss=0)
    stroke(ctx, rrect(9, 9, w - 18, h - 18, h * 0.25), UI["orange"], 2.5)


def _prize_coin(ctx, w, h, n):
    for i in range(n):
        ang = (i - (n - 1) / 2.0) * 0.5
        x = w / 2 + math.sin(ang) * w * 0.22
        y = h * 0.55 - math.cos(ang) * h * 0.08 + abs(i - (n - 1) / 2.0) * 6
        icons.coin(ctx, x, y, w * 0.26, 1.0, "cookie")


def _lever(ctx, w, h):
    line(ctx, [(w / 2, h - 10), (w / 2, 30)], INK, 14)
    line(ctx, [(w / 2, h - 10), (w / 2, 30)], hexc("c0c8d0"), 8)
    toon(ctx, circle(w / 2, 24, 20), UI["red"], LW, gloss=0.6)


def _lever_bg(ctx, w, h):
    toon(ctx, rrect(4, 4, w - 8, h - 8, 14), hexc("5b6b7b"), LW)
    toon(ctx, circle(w / 2, h / 2, w * 0.25), hexc("3b3f48"), LW * 0.8, gloss=0)


def _go_sign(ctx, w, h):
    ui.button(ctx, w, h, UI["green"])
    icons.play(ctx, w / 2, h / 2 - 3, h * 0.3, WHITE)


def _light_box(ctx, w, h):
    toon(ctx, rrect(3, 3, w - 6, h - 6, h * 0.45), hexc("3b2a20"), LW, gloss=0.2)
    for i in range(8):
        flat(ctx, circle(w * (i + 0.5) / 8, h / 2, h * 0.2), hexc("1b120c"))


def _bulb(ctx, w, h, col):
    glow(ctx, w / 2, h / 2, w * 0.5, col, 0.7)
    toon(ctx, circle(w / 2, h / 2, w * 0.25), col, LW * 0.7, gloss=0.7)


def _slot_arrow(ctx, w, h):
    icons.arrow(ctx, w / 2, h / 2, w * 0.45, UI["yellow"], 1)


def _slot_pic(ctx, w, h, kind):
    toon(ctx, rrect(4, 4, w - 8, h - 8, 16), WHITE, LW, shade=0.93, gloss=0)
    cx, cy, s = w / 2, h / 2, w * 0.34
    if kind in ("head_start_500", "head_start_700"):
        icons.arrow(ctx, cx, cy - s * 0.2, s * 0.8, UI["green"] if kind.endswith("500") else UI["orange"], 1)
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.pi / 2)
        icons.arrow(ctx, 0, 0, s * 0.9, UI["green"] if kind.endswith("500") else UI["orange"], 1)
        ctx.restore()
        for k in range(2 if kind.endswith("500") else 3):
            line(ctx, [(cx - s * 0.9 + k * 8, cy - s * 0.9), (cx - s * 0.9 + k * 8, cy - s * 0.4)], UI["sky"], 4)
    elif kind == "teddy_coins":
        for i, (dx, dy) in enumerate(((-0.35, 0.25), (0.35, 0.25), (0, -0.2))):
            icons.cookie(ctx, cx + dx * s, cy + dy * s, s * 0.55)
    elif kind == "three_extra_Spins":
        for i, dx in enumerate((-0.45, 0.0, 0.45)):
            icons.coin(ctx, cx + dx * s, cy + (0.1 if i != 1 else -0.15) * s, s * 0.5, 1.0, "G", UI["green"])
    elif kind == "small_blast":
        icons.blast(ctx, cx, cy, s, False)
    elif kind == "atomic_blast":
        icons.blast(ctx, cx, cy, s, True)
    elif kind == "revival":
        icons.revival_heart(ctx, cx, cy, s)


SLOT_PICS = ("head_start_500", "head_start_700", "teddy_coins", "three_extra_Spins", "small_blast", "atomic_blast",
             "revival")


def frames():
    out = [
        frame("hud_box.png", 96, 96, _gadget_box),
        frame("hud_box_1.png", 230, 112, _hud_panel),
        frame("hud_meter.png", 64, 56, _meter_sign),
        frame("hud_pause_button.png", 84, 84, _pause),
        frame("hud_coin.png", 56, 56, lambda c, w, h: icons.cookie(c, w / 2, h / 2, w * 0.42)),
        frame("button_L.png", 150, 150, _lr, -1),
        frame("button_R.png", 150, 150, _lr, 1),
        frame("countdown_timer_1.png", 200, 200, _count, 1),
        frame("countdown_timer_2.png", 200, 200, _count, 2),
        frame("countdown_timer_3.png", 200, 200, _count, 3),
        frame("countdown_timer_go.png", 200, 200, _count, 0),
        frame("timer_bar.png", 40, 220, _timer_back),
        frame("timer_bar_colour.png", 40, 220, _timer_fill),
        frame("icy_freezer_bg.png", 768, 300, _frost),
        frame("line_01.png", 80, 90, _speed_line, 0),
        frame("line_02.png", 80, 90, _speed_line, 1),
        frame("buttons_box.png", 260, 520, _revival_panel),
        frame("red-b.png", 56, 56, _badge),
        frame("atomic_blast.png", 130, 130, _icon_button, icons.blast, True),
        frame("small_blast.png", 130, 130, _icon_button, icons.blast, False),
        frame("revival.png", 130, 130, _icon_button, icons.revival_heart),
        frame("d_c_box.png", 560, 100, _strip),
        frame("d_c_plus.png", 30, 30, lambda c, w, h: icons.plus(c, w / 2, h / 2, w * 0.45, UI["orange"])),
        frame("d_c_right_mark.png", 56, 56, lambda c, w, h: icons.check(c, w / 2, h / 2, w * 0.45)),
        frame("mystery_box_closed.png", 200, 200, lambda c, w, h: icons.mystery_box(c, w / 2, h * 0.55, w * 0.45)),
        frame("mystery_box_open.png", 200, 200, lambda c, w, h: icons.mystery_box(c, w / 2, h * 0.55, w * 0.45, True)),
        frame("lever.png", 60, 220, _lever),
        frame("lever_bg.png", 90, 120, _lever_bg),
        frame("slot_machine_go.png", 220, 90, _go_sign),
        frame("light_box.png", 520, 40, _light_box),
        frame("red_light.png", 36, 36, _bulb, UI["red"]),
        frame("green_light.png", 36, 36, _bulb, UI["green"]),
        frame("arrow.png", 70, 60, _slot_arrow),
    ]
    for n in range(1, 5):
        out.append(frame("coin_%d.png" % n, 200, 160, _prize_coin, n))
    return out


def _slot_bg(ctx, w, h):
    # From the top: the spins board, the win line, the sign, then the reel
    # window between two light bars; the reels are a fifth of the width each.
    ui.tiled_pattern(ctx, w, h, hexc("5a189a"), hexc("ff9e00"), "stars")
    toon(ctx, rrect(60, 340, w - 120, 610, 40), UI["red"], LW * 1.5, shade=0.8)
    reel = w * 0.2
    left = w / 2 - 1.5 * reel
    toon(ctx, rrect(left - 20, 532, 3 * reel + 40, 308, 24), hexc("fff1cf"), LW, shade=0.9, gloss=0)
    for i in (1, 2):
        line(ctx, [(left + reel * i, 537), (left + reel * i, 835)], darker(UI["red"], 0.8), 4)
    toon(ctx, rrect(120, 62, w - 240, 80, 40), UI["gold"], LW)
    for x in (160, w - 160):
        icons.star_icon(ctx, x, 102, 18)


def files():
    out = [picture("user_interface/slot_machine/%s.png" % k, 130, 130, _slot_pic, k) for k in SLOT_PICS]
    out.append(picture("user_interface/slot_machine/slot_machine_bg.jpg", 768, 1024, _slot_bg))
    return out
