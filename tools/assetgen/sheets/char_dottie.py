"""The dottie character sheet."""
from sheets._characters import sheet_frames

SHEET = "characters/dottie/dottie.plist"


def frames():
    return sheet_frames("dottie")
