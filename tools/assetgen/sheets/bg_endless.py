"""The Endless sky: clouds, balloons and the sky picture."""
from art import backdrop
from art.palette import WHITE
from sheets import frame
from sheets._backgrounds import sky_picture

SHEET = "backgrounds/normal/endless_background.plist"


def _cloud(ctx, w, h, k):
    backdrop.cloud(ctx, w / 2, h * 0.55, w * (0.36, 0.3, 0.26)[k - 1], WHITE)


def frames():
    out = [frame("clouds_%d.png" % k, (300, 260, 220)[k - 1], (170, 150, 130)[k - 1], _cloud, k) for k in (1, 2, 3)]
    out.append(frame("air_balloons.png", 160, 230, lambda c, w, h: backdrop.balloons(c, w, h)))
    return out


def files():
    return [sky_picture("backgrounds/normal/endless_bg.jpg", "endless")]
