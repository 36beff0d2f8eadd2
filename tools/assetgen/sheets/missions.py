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


def _two(a, b):
    """Two icons side by side (a kind shown with its subject)."""
    def draw(ctx, cx, cy, s):
        a[0](ctx, cx - s * 0.35, cy + s * 0.2, s * 0.6, *a[1])
        b[0](ctx, cx + s * 0.4, cy - s * 0.3, s * 0.55, *b[1])
    return draw


def _no(fn, args):
    """An icon struck through: a run without it."""
    def draw(ctx, cx, cy, s):
        fn(ctx, cx, cy, s * 0.8, *args)
        from art.shapes import line
        line(ctx, [(cx - s * 0.8, cy + s * 0.8), (cx + s * 0.8, cy - s * 0.8)], INK, s * 0.3)
        line(ctx, [(cx - s * 0.8, cy + s * 0.8), (cx + s * 0.8, cy - s * 0.8)], UI["red"], s * 0.16)
    return draw


def _char(who):
    def draw(ctx, cx, cy, s):
        from art import rig
        k = s * 2.2 / rig.FRAME_H
        ctx.save()
        ctx.translate(cx - rig.FRAME_W * k / 2, cy - rig.FRAME_H * k / 2)
        ctx.scale(k, k)
        rig.draw(ctx, rig.FRAME_W, rig.FRAME_H, who, rig.run_pose(0.25))
        ctx.restore()
    return draw


def _stage(theme, done):
    def draw(ctx, cx, cy, s):
        from sheets._stage import scene
        ctx.save()
        ctx.translate(cx - s * 0.9, cy - s * 0.75)
        scene(ctx, s * 1.8, s * 1.5, theme, 8)
        ctx.restore()
        if done:
            icons.trophy(ctx, cx + s * 0.55, cy + s * 0.5, s * 0.45)
        else:
            icons.arrow(ctx, cx + s * 0.6, cy + s * 0.55, s * 0.4, UI["yellow"], 1)
    return draw


# mission pictures ("imageName" of the mission data), by mission kind
MISSION_ICONS = {
    "mission_coins.png": (icons.cookie, ()),
    "mission_lasagnas.png": (icons.lasagna, ()),
    "mission_distance.png": (icons.arrow, (UI["blue"], 1)),
    "mission_dollar.png": (icons.dollar_pack, ()),
    "mission_superman.png": (icons.super_logo, ()),
    "mission_thunderbolt.png": (icons.thunderbolt, ()),
    "mission_powerup.png": (_two((icons.ducky, ()), (icons.ice_cube, ())), ()),
    "mission_gravitybelt.png": (icons.belt, ()),
    "mission_lotto.png": (icons.ticket, ()),
    "mission_slotmachine.png": (icons.coin, (1.0, "G", UI["green"])),
    "mission_trap.png": (icons.thunderbolt, (1.0,)),
    "mission_die.png": (icons.bomb, ()),
    "mission_tunnel.png": (icons.lock, (True,)),
    "mission_dchallenge.png": (icons.calendar, ()),
    "mission_withoutcoin.png": (_no(icons.cookie, ()), ()),
    "mission_withoutitem.png": (_no(icons.toy_car, ()), ()),
    "mission_upgrade.png": (_two((icons.sneaker, (UI["blue"], WHITE)), (icons.plus, ())), ()),
    "mission_gadget.png": (icons.sneaker, (UI["orange"], WHITE)),
    "mission_gadgetslot.png": (icons.plus, ()),
    "mission_barley.png": (_char("barley"), ()),
    "mission_unlockallchars.png": (_two((_char("rusko"), ()), (_char("dottie"), ())), ()),
}
for _who in ("mungo", "rusko", "pipkin", "hank", "dottie", "barley", "nimbo", "bobbin"):
    MISSION_ICONS["mission_char_%s.png" % _who] = (_char(_who), ())
for _key, _theme in (("pirate", "pirate"), ("stoneage", "stone_age"), ("egyptian", "egyptian"),
                     ("foodfactory", "food_factory"), ("futuristic", "futuristic")):
    MISSION_ICONS["mission_themedistance_%s.png" % _key] = (_stage(_theme, False), ())
    MISSION_ICONS["mission_completetheme_%s.png" % _key] = (_stage(_theme, True), ())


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
