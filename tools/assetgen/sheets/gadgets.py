"""Gadget icons (shop, inventory and the run's gadget slots)."""
from art import icons
from art.palette import UI, hexc
from art.shapes import circle, toon
from sheets import frame
from sheets._screens import *  # noqa: F401,F403

SHEET = "objects/gadgets/gadgetSprites.plist"
S = 96.0


def _badge(ctx, w, h, fn, args):
    toon(ctx, circle(w / 2, h / 2, w * 0.46), hexc("fff1cf"), 3, shade=0.88)
    fn(ctx, w / 2, h / 2, w * 0.33, *args)


GADGETS = [
    ("lotto_ticket.png", icons.ticket, ()),
    ("sneakers-1- slow_surface.png", icons.sneaker, (UI["orange"], UI["cream"], "snail")),
    ("sneakers-2-icy_surface.png", icons.sneaker, (UI["blue"], UI["cream"], "ice")),
    ("sneakers-3-moving_platform.png", icons.sneaker, (UI["purple"], UI["cream"], "belt")),
    ("gravity_belt.png", icons.belt, ()),
    ("hamster_ball-plastic.png", icons.hamster_ball, ("plastic",)),
    ("hamster_ball-wired.png", icons.hamster_ball, ("wired",)),
    ("hamster_ball-steel.png", icons.hamster_ball, ("steel",)),
    ("turbo_oven.png", icons.oven, ()),
    ("free_pass.png", icons.free_pass, ()),
    ("tv_remote.png", icons.remote, ()),
    ("jetpack.png", icons.jetpack, ()),
]


def frames():
    out = [frame(n, S, S, _badge, fn, args) for n, fn, args in GADGETS]
    # the shop and inventory boards, rows and slots
    out += [
        frame("board_up01.png", 768, 136, _top, UI["wood"]),
        frame("board_down01.png", 768, 136, _top, UI["wood_dark"]),
        frame("frame01.png", 740, 124, _row),
        frame("fame01.png", 140, 140, _slot, False),
        frame("frame02.png", 140, 140, _slot, True),
    ]
    return out
