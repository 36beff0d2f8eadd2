"""The bobbin character sheet."""
from sheets._characters import sheet_frames

SHEET = "characters/bobbin/bobbin.plist"


def frames():
    return sheet_frames("bobbin")
