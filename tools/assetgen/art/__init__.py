"""The drawing library shared by every sheet: canvas, palettes, shapes, icons and the character rig."""
