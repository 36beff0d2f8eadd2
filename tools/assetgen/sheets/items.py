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
    # the dust poof under a turning character: a puff that swells and thins out
    for i in range(1, 5):
        out.append(frame("dust_%02d.png" % i, 64, 40, _dust, i))
    return out


# (x, y, radius) of the puffs of a poof, in parts of the frame
_DUST_PUFFS = [(0.30, 0.62, 0.20), (0.52, 0.55, 0.24), (0.72, 0.64, 0.18), (0.44, 0.74, 0.16)]


def _dust(ctx, w, h, i):
    from art.palette import hexc
    grow = 0.55 + 0.15 * i
    alpha = (0.95, 0.85, 0.6, 0.3)[i - 1]
    colour = hexc("d9c7a6")
    for k, (x, y, r) in enumerate(_DUST_PUFFS):
        # the puffs drift apart and upward as the poof goes
        dx = (x - 0.5) * 0.12 * (i - 1)
        dy = -0.04 * (i - 1) * (1 + k % 2)
        ctx.set_source_rgba(colour[0], colour[1], colour[2], alpha)
        ctx.arc((x + dx) * w, (y + dy) * h, r * h * grow * 1.4, 0, 2 * math.pi)
        ctx.fill()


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
