"""In-run collectables and boosters: cookies, coins, lasagna and the booster pickups."""
import math

from art import icons
from art.palette import UI, WHITE
from art.shapes import glow
from sheets import frame, picture

SHEET = "objects/in_game_items/itemSprites.plist"
S = 76.0  # item frame size in points


def _icon(ctx, w, h, fn, halo, *args):
    if halo:
        glow(ctx, w / 2, h / 2, w * 0.5, halo, 0.45)
    fn(ctx, w / 2, h / 2, w * 0.4, *args)


def _cookie(ctx, w, h, bitten):
    icons.cookie(ctx, w / 2, h / 2, w * 0.42, bite=bitten, crumbs=bitten)


def frames():
    out = [
        frame("g_coin.png", S, S, _icon, icons.coin, None, 1.0, "G", UI["green"]),
        frame("Gold-coin-154x154.png", 123.2, 123.2, _icon, icons.coin, UI["yellow"], 1.0, "cookie"),
        frame("lasagna.png", S, S, _icon, icons.lasagna, None),
        frame("jack_hammer.png", S, S, _icon, icons.pogo, UI["sky"]),
    ]
    for i in range(1, 5):
        out.append(frame("toy_car_%02d.png" % i, S, S, _icon, icons.toy_car, UI["yellow"], (i - 1) / 4.0))
        out.append(frame("dollar%04d.png" % i, S, S, _icon, icons.dollar_pack, UI["green"], math.sin(i * math.pi / 2)))
        out.append(frame("anchor_%02d.png" % i, S, S, _anchor, i))
    for i in range(1, 3):
        out.append(frame("ducky_%02d.png" % i, S, S, _icon, icons.ducky, UI["sky"], -1 if i == 1 else 1))
        out.append(frame("thunderbolt_%02d.png" % i, S, S, _bolt, 1.0 if i == 2 else 0.0))
    for i in range(1, 4):
        out.append(frame("ice_cube_%02d.png" % i, S, S, _icon, icons.ice_cube, UI["sky"], i - 1))
    for i in range(1, 6):
        out.append(frame("logo%04d.png" % i, S, S, _icon, icons.super_logo, None, (i - 1) / 4.0))
    # booster pictures of the shop rows
    for name, fn, args in BOOSTER_PICTURES:
        out.append(frame(name, 110, 110, _booster, fn, args))
    for i in (1, 2):
        out.append(frame("objects/in_game_items/cookie_crumb_animation/cookie_crumb%04d.png" % i, 52, 52,
                         _cookie, i == 2))
    return out


def _anchor(ctx, w, h, i):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(math.radians((-12, 0, 12, 0)[i - 1]))
    ctx.translate(-w / 2, -h / 2)
    glow(ctx, w / 2, h / 2, w * 0.5, UI["sky"], 0.35)
    icons.anchor(ctx, w / 2, h / 2, w * 0.4)
    ctx.restore()


def files():
    return [picture("objects/in_game_items/cookie_crumb_animation/cookie_crumb%04d.png" % i, 52, 52, _cookie, i == 2)
            for i in (1, 2)]


def _bolt(ctx, w, h, flash):
    icons.thunderbolt(ctx, w / 2, h / 2, w * 0.52, flash)


BOOSTER_PICTURES = [
    ("pogostick.png", icons.pogo, ()),
    ("toycar.png", icons.toy_car, ()),
    ("dollar.png", icons.dollar_pack, ()),
    ("ducky.png", icons.ducky, ()),
    ("icecube.png", icons.ice_cube, ()),
    ("superman.png", icons.super_logo, ()),
    ("anchor.png", icons.anchor, ()),
    ("thunderbolt.png", icons.thunderbolt, ()),
]


def _booster(ctx, w, h, fn, args):
    from art.shapes import circle, toon
    from art.palette import hexc
    toon(ctx, circle(w / 2, h / 2, w * 0.46), hexc("fff1cf"), 3, shade=0.88)
    fn(ctx, w / 2, h / 2, w * 0.33, *args)
