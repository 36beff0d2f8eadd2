"""Build machinery of the asset generator: packing, image and plist output."""
