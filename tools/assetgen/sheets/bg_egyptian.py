"""The egyptian stage background: wall columns, decorations, the rolling piece and the sky picture."""
from sheets._backgrounds import arcade_frames, sky_picture

SHEET = "backgrounds/egyptian/EgyptianDesert.plist"


def frames():
    return arcade_frames("egyptian", roll="Desert_bg.png")


def files():
    return [sky_picture("backgrounds/egyptian/Egyptian_Desert_bg.jpg", "egyptian")]
