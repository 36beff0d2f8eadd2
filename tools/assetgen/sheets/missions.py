"""Mission pictures and the mission row's progress discs."""
from art import icons
from art.palette import INK, UI, WHITE, hexc
from art.shapes import LW, circle, flat, toon
from sheets import frame
from sheets._screens import *  # noqa: F401,F403

SHEET = "user_interface/missions/missionSprites.plist"
S = 84.0


def _disc(ctx, w, h, col):
    toon(ctx, circle(w / 2, h / 2, w * 0.46), col, LW, shade=0.85, gloss=0)


def _mission(ctx, w, h, fn, args):
    toon(ctx, circle(w / 2, h / 2, w * 0.42), hexc("fff1cf"), LW, shade=0.88)
    fn(ctx, w / 2, h / 2, w * 0.3, *args)


# picture names for the mission data ("imageName")
MISSION_ICONS = {
    "mission_cookies.png": (icons.cookie, ()),
    "mission_lasagna.png": (icons.lasagna, ()),
    "mission_bigcoin.png": (icons.coin, (1.0, "cookie")),
    "mission_gcoin.png": (icons.coin, (1.0, "G", UI["green"])),
    "mission_distance.png": (icons.arrow, (UI["blue"], 1)),
    "mission_booster.png": (icons.thunderbolt, ()),
    "mission_gadget.png": (icons.sneaker, (UI["blue"], WHITE)),
    "mission_character.png": (icons.person, ()),
    "mission_meal.png": (icons.calendar, ()),
    "mission_enemy.png": (icons.bomb, ()),
    "mission_stage.png": (icons.trophy, ()),
    "mission_spin.png": (icons.star_icon, ()),
    "mission_revival.png": (icons.revival_heart, ()),
    "mission_target.png": (icons.target, ()),
}


def frames():
    out = [frame("black_bg.png", 110, 110, _disc, hexc("3b3f48")),
           frame("white_bg.png", 100, 100, _disc, WHITE)]
    out += [frame(n, S, S, _mission, fn, args) for n, (fn, args) in sorted(MISSION_ICONS.items())]
    # the daily-challenge screen's boards
    out += [
        frame("top01_d.png", 768, 120, _top, UI["orange"]),
        frame("daily_challenge_1.png", 560, 220, _daily_board, UI["green"]),
        frame("daily_challenge_3.png", 680, 400, _daily_board, UI["wood"]),
        frame("daily_challenge_5.png", 200, 200, _shine),
        frame("frame_bg01.png", 260, 120, _pedestal),
        frame("box01.png", 180, 180, lambda c, w, h: icons.mystery_box(c, w / 2, h * 0.55, w * 0.45)),
    ]
    return out
