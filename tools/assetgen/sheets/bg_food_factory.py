"""The food_factory stage background: wall columns, decorations, the rolling piece and the sky picture."""
from sheets._backgrounds import arcade_frames, sky_picture

SHEET = "backgrounds/food_factory/food_factory.plist"


def frames():
    # The hall's first shelf piece stands at mid-screen and the next one half a
    # piece lower: a piece taller than a screen leaves no gap between them.
    return arcade_frames("food_factory", ("wall_1.png", None), ("wall_2.png", None), (), roll="wall_3.png", deco=(520, 170),
                         roll_size=(640, 1000))


def files():
    return [sky_picture("backgrounds/food_factory/food_factory_bg.jpg", "food_factory")]
