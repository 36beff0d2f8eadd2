"""The barley character sheet."""
from sheets._characters import sheet_frames

SHEET = "characters/barley/barley.plist"


def frames():
    return sheet_frames("barley")
