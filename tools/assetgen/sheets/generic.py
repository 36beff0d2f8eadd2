"""Pictures every screen may show: the common buttons, popup, tabs, banner, meter, lock, stars, loading spinner, tutorial arrow."""
import math

from art import icons, ui
from art.palette import INK, UI, WHITE, hexc, darker, lighter
from art.shapes import LW, circle, ellipse, flat, glow, line, poly, rrect, star, stroke, toon
from sheets import frame, picture

SHEET = "user_interface/genericSprites.plist"

BTN = (260, 96)


def _btn(ctx, w, h, color, icon=None, side="left", *args):
    ui.button(ctx, w, h, color, icon, side, *args)


def _popup(ctx, w, h):
    ui.board(ctx, w, h, UI["wood"], UI["panel"], True, 34)


def _close(ctx, w, h):
    ui.round_button(ctx, w, h, UI["red"], icons.cross, WHITE)


def _banner(ctx, w, h):
    ui.board(ctx, w, h, UI["wood"], UI["cream"], False, 26)


def _segment(ctx, w, h):
    ui.frame_box(ctx, w, h, UI["cream"], UI["wood"], 8)


def _lock(ctx, w, h):
    icons.lock(ctx, w / 2, h / 2 + 6, w * 0.42)


def _star(ctx, w, h, on):
    icons.star_icon(ctx, w / 2, h / 2, w * 0.45, on)


def _loading(ctx, w, h, k):
    for i in range(8):
        a = i * math.pi / 4 - math.pi / 2
        lit = (i - (k - 1) * 2) % 8
        r = w * (0.09 if lit < 2 else 0.065)
        col = UI["orange"] if lit < 2 else lighter(UI["orange"], 0.55)
        toon(ctx, circle(w / 2 + math.cos(a) * w * 0.34, h / 2 + math.sin(a) * h * 0.34, r), col, LW * 0.7, gloss=0)
    icons.cookie(ctx, w / 2, h / 2, w * 0.18)


def _tutorial_arrow(ctx, w, h):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(math.pi / 2)
    icons.arrow(ctx, 0, 0, w * 0.45, UI["yellow"], 1)
    ctx.restore()


def _tick(ctx, w, h):
    toon(ctx, circle(w / 2, h / 2, w * 0.44), UI["green"], LW, shade=0.8)
    icons.check(ctx, w / 2, h / 2, w * 0.3, WHITE)


def frames():
    return [
        frame("splash_button_1.png", 300, 110, _btn, UI["green"], icons.play, "left", WHITE),
        frame("splash_button_2.png", 200, 90, _btn, UI["blue"]),
        frame("btn_back01.png", 220, 90, _btn, UI["orange"], icons.arrow, "left", WHITE, -1),
        frame("btn_me01.png", BTN[0], BTN[1], _btn, UI["blue"]),
        frame("btn_mission01.png", BTN[0], BTN[1], _btn, UI["green"]),
        frame("btn_select01.png", BTN[0], BTN[1], _btn, UI["purple"]),
        frame("btn_characterinventory01.png", BTN[0], BTN[1], _btn, UI["red"]),
        frame("close.png", 70, 70, _close),
        frame("popup_bg.png", 600, 420, _popup),
        frame("btn_yes01.png", 210, 86, _btn, UI["green"]),
        frame("btn_no01.png", 210, 86, _btn, UI["red"]),
        frame("tab_normal.png", 200, 84, _btn, UI["grey"]),
        frame("tab_selected.png", 200, 84, _btn, UI["orange"]),
        frame("notification_panel.png", 620, 130, _banner),
        frame("meter_segment.png", 44, 44, _segment),
        frame("lock.png", 90, 100, _lock),
        frame("user_interface/star_on.png", 48, 48, _star, True),
        frame("user_interface/star_off.png", 48, 48, _star, False),
        frame("user_interface/game_play/tutorial_arrow.png", 90, 110, _tutorial_arrow),
        frame("user_interface/daily_challenge_4.png", 60, 60, _tick),
    ] + [frame("user_interface/currency/loding_%d.png" % k, 120, 120, _loading, k) for k in range(1, 5)]


def files():
    out = [picture("user_interface/currency/loding_%d.png" % k, 120, 120, _loading, k) for k in range(1, 5)]
    out += [picture("user_interface/game_play/tutorial_arrow.png", 90, 110, _tutorial_arrow),
            picture("user_interface/daily_challenge_4.png", 60, 60, _tick),
            picture("user_interface/star_on.png", 48, 48, _star, True),
            picture("user_interface/star_off.png", 48, 48, _star, False)]
    return out
