"""The futuristic stage background: wall columns, decorations, the rolling piece and the sky picture."""
from sheets._backgrounds import arcade_frames, sky_picture

SHEET = "backgrounds/futuristic_city/futuristic_city.plist"


def frames():
    return arcade_frames("futuristic", ("wall_1.png", None), ("wall_2.png", "wall_3.png"), (), roll="building_bg.png")


def files():
    return [sky_picture("backgrounds/futuristic_city/futuristic_city_bg.jpg", "futuristic")]
