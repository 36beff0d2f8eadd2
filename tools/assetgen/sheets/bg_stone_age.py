"""The stone_age stage background: wall columns, decorations, the rolling piece and the sky picture."""
from sheets._backgrounds import arcade_frames, sky_picture

SHEET = "backgrounds/stone_age/stone_age.plist"


def frames():
    return arcade_frames("stone_age", trees=("Tree-1.png", "Tree-2.png"))


def files():
    return [sky_picture("backgrounds/stone_age/stone_age_bg.jpg", "stone_age")]
