"""The pirate stage background: wall columns, decorations, the rolling piece and the sky picture."""
from sheets._backgrounds import arcade_frames, sky_picture

SHEET = "backgrounds/pirate/pirateBackground.plist"


def frames():
    return arcade_frames("pirate", wing=True)


def files():
    return [sky_picture("backgrounds/pirate/pirate_bg.jpg", "pirate")]
