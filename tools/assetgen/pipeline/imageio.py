"""Deterministic image output: the same pixels always give the same bytes."""
import io
import os

import numpy as np
from PIL import Image

PNG_LEVEL = 6
JPEG_QUALITY = 88


def ensure_dir(path):
    d = os.path.dirname(path)
    if d:
        os.makedirs(d, exist_ok=True)


def write_atomic(path, data):
    ensure_dir(path)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def png_bytes(rgba):
    """PNG bytes of an RGBA uint8 array (straight alpha), no metadata."""
    img = Image.fromarray(np.ascontiguousarray(rgba), "RGBA")
    buf = io.BytesIO()
    img.save(buf, format="PNG", compress_level=PNG_LEVEL, optimize=False)
    return buf.getvalue()


def jpeg_bytes(rgba, background=(0, 0, 0)):
    """JPEG bytes of an RGBA array composited over a background colour."""
    a = rgba[..., 3:4].astype(np.float32) / 255.0
    rgb = rgba[..., :3].astype(np.float32) * a + np.array(background, np.float32) * (1 - a)
    img = Image.fromarray(np.clip(rgb + 0.5, 0, 255).astype(np.uint8), "RGB")
    buf = io.BytesIO()
    img.save(buf, format="JPEG", quality=JPEG_QUALITY, optimize=False, progressive=False,
             subsampling=0)
    return buf.getvalue()


def write_image(path, rgba):
    if path.lower().endswith((".jpg", ".jpeg")):
        write_atomic(path, jpeg_bytes(rgba))
    else:
        write_atomic(path, png_bytes(rgba))
