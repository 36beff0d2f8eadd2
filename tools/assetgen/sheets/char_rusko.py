"""The rusko character sheet."""
from sheets._characters import sheet_frames

SHEET = "characters/rusko/rusko.plist"


def frames():
    return sheet_frames("rusko")
