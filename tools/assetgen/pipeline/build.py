"""Builds the asset tree: sheets per resource set in a process pool, fonts, data, manifest."""
import glob
import hashlib
import importlib
import importlib.util
import json
import multiprocessing
import os
import shutil
import sys
import time
import types

from art import canvas
from pipeline import imageio, packer, plistout

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STATE_FILE = ".assetgen-state.json"
MANIFEST = "manifest.txt"
MAX_ATLAS = {"xhdpi": 2048, "hdpi": 2048, "mdpi": 2048}

LANGUAGES = ("en", "zh", "zht", "fr", "it", "de", "es", "ru", "ko", "ja", "hu", "pt", "id", "th", "ms")

FONTS = (
    # (source, destination inside the tree)
    ("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "Common/Mungo.ttf"),
    ("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "Common/Fonts/NotoSansCJK-Bold.ttc"),
    ("/usr/share/fonts/truetype/tlwg/Garuda-Bold.ttf", "Common/Fonts/Garuda-Bold.ttf"),
    ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "Common/Fonts/DejaVuSans-Bold.ttf"),
)
LICENCES = (
    ("Common/Fonts/Comfortaa-LICENSE.txt",
     ["/usr/share/doc/fonts-comfortaa/copyright", "/usr/share/doc/fonts-comfortaa/OFL.txt.gz"]),
    ("Common/Fonts/NotoSansCJK-LICENSE.txt", ["/usr/share/doc/fonts-noto-cjk/copyright"]),
    ("Common/Fonts/Garuda-LICENSE.txt", ["/usr/share/doc/fonts-tlwg-garuda-ttf/copyright",
                                          "/usr/share/doc/fonts-thai-tlwg/copyright"]),
    ("Common/Fonts/DejaVuSans-LICENSE.txt", ["/usr/share/doc/fonts-dejavu-core/copyright"]),
)


def log(msg):
    print("assetgen: " + msg, flush=True)


def load_module(name):
    return importlib.import_module("sheets." + name)


def _source_digest(paths):
    h = hashlib.sha256()
    for p in sorted(paths):
        h.update(os.path.relpath(p, HERE).encode())
        with open(p, "rb") as f:
            h.update(f.read())
    return h.hexdigest()


def shared_sources():
    files = glob.glob(os.path.join(HERE, "art", "*.py")) + glob.glob(os.path.join(HERE, "pipeline", "*.py"))
    files += glob.glob(os.path.join(HERE, "sheets", "_*.py"))
    return files


def module_digest(name, common):
    path = os.path.join(HERE, "sheets", name + ".py")
    return hashlib.sha256((common + _source_digest([path])).encode()).hexdigest()


def texture_of(mod):
    tex = getattr(mod, "TEXTURE", None)
    if tex:
        return tex
    return mod.SHEET[:-len(".plist")] + ".png"


def render_frames(mod, scale):
    out = []
    seen = set()
    for fr in mod.frames():
        if fr.name in seen:
            raise ValueError("%s: frame %s listed twice" % (mod.__name__, fr.name))
        seen.add(fr.name)
        out.append((fr.name, canvas.render(fr.w, fr.h, scale, fr.draw, *fr.args)))
    return out


def build_job(job):
    """One sheet module in one resource set; returns (key, written paths, frame names)."""
    name, set_name, scale, out_dir = job
    mod = load_module(name)
    written, frame_names = [], []
    base = os.path.join(out_dir, set_name)
    if getattr(mod, "SHEET", None):
        rendered = render_frames(mod, scale)
        frames = [packer.trim(n, px) for n, px in rendered]
        try:
            atlas, size = packer.pack(frames, MAX_ATLAS[set_name], getattr(mod, "ROTATE", False))
        except ValueError as err:
            raise ValueError("%s (%s): %s" % (mod.SHEET, set_name, err)) from None
        tex = texture_of(mod)
        imageio.write_image(os.path.join(base, tex), atlas)
        imageio.write_atomic(os.path.join(base, mod.SHEET),
                             plistout.sheet_plist(frames, os.path.basename(tex), size))
        written += [os.path.join(set_name, tex), os.path.join(set_name, mod.SHEET)]
        frame_names = [f.name for f in frames]
    if hasattr(mod, "files"):
        for pic in mod.files():
            px = canvas.render(pic.w, pic.h, scale, pic.draw, *pic.args)
            imageio.write_image(os.path.join(base, pic.path), px)
            written.append(os.path.join(set_name, pic.path))
    return "%s:%s" % (name, set_name), written, frame_names


def copy_if_changed(src, dst):
    if os.path.exists(dst) and os.path.getsize(dst) == os.path.getsize(src):
        with open(src, "rb") as a, open(dst, "rb") as b:
            if a.read() == b.read():
                return
    imageio.ensure_dir(dst)
    shutil.copyfile(src, dst)


def install_fonts(out_dir):
    import gzip
    missing = [src for src, _ in FONTS if not os.path.exists(src)]
    if missing:
        # an incomplete tree must not pass for a built one
        raise FileNotFoundError("font packages not installed: " + ", ".join(missing))
    for src, dst in FONTS:
        copy_if_changed(src, os.path.join(out_dir, dst))
    for dst, sources in LICENCES:
        parts = []
        for src in sources:
            if not os.path.exists(src):
                continue
            opener = gzip.open if src.endswith(".gz") else open
            with opener(src, "rb") as f:
                parts.append(f.read())
        if not parts:
            raise FileNotFoundError("no licence text for %s (looked in %s)" % (dst, ", ".join(sources)))
        if parts:
            data = b"\n\n".join(parts)
            path = os.path.join(out_dir, dst)
            old = None
            if os.path.exists(path):
                with open(path, "rb") as f:
                    old = f.read()
            if old != data:
                imageio.write_atomic(path, data)


def data_context(out_dir, frames, pool):
    """What the data generator receives: resource sets, languages, drawing helpers, frame lists."""
    from art import palette, shapes
    import sheets
    return types.SimpleNamespace(
        resource_sets=[{"name": n, "scale": s, "size": sz} for n, s, sz in canvas.RESOURCE_SETS],
        languages=list(LANGUAGES),
        localization_dir=lambda lang: "Common/Localization/mungo_%s" % lang,
        render=canvas.render,            # render(w_pts, h_pts, scale, draw, *args) -> RGBA array
        write_image=imageio.write_image,  # write_image(path, rgba), .png or .jpg by extension
        write_atomic=imageio.write_atomic,
        write_plist=lambda path, obj: imageio.write_atomic(path, plistout.dict_plist(obj)),
        shapes=shapes, palette=palette, sheets=sheets,
        frames=frames,                   # sheet plist path -> sorted frame names
        map=pool.map,                    # parallel map for top-level functions
        assetgen_dir=HERE,
    )


def run_data_generator(out_dir, frames, pool):
    path = os.path.join(HERE, "data", "generate.py")
    if not os.path.exists(path):
        return
    sys.path.insert(0, os.path.join(HERE, "data"))
    spec = importlib.util.spec_from_file_location("assetgen_data_generate", path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    mod.generate(out_dir, data_context(out_dir, frames, pool))


def write_manifest(out_dir):
    names = []
    for root, dirs, files in os.walk(out_dir):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        for f in files:
            if f in (MANIFEST, STATE_FILE) or f.endswith(".tmp"):
                continue
            names.append(os.path.relpath(os.path.join(root, f), out_dir).replace(os.sep, "/"))
    names.sort()
    imageio.write_atomic(os.path.join(out_dir, MANIFEST), ("\n".join(names) + "\n").encode())
    return names


def build(out_dir, modules, jobs=None, force=False, with_data=True):
    import sheets
    t0 = time.time()
    out_dir = os.path.abspath(out_dir)
    os.makedirs(out_dir, exist_ok=True)
    state_path = os.path.join(out_dir, STATE_FILE)
    try:
        with open(state_path) as f:
            state = json.load(f)
    except (OSError, ValueError):
        state = {}
    common = _source_digest(shared_sources())
    todo = []
    # keep what other modules built when only some are rebuilt
    results = {k: v for k, v in state.items() if k.split(":")[0] not in modules}
    for name in modules:
        digest = module_digest(name, common)
        for set_name, scale, _ in canvas.RESOURCE_SETS:
            key = "%s:%s" % (name, set_name)
            old = state.get(key)
            if (not force and old and old.get("digest") == digest and
                    all(os.path.exists(os.path.join(out_dir, p)) for p in old.get("written", []))):
                results[key] = old
            else:
                todo.append(((name, set_name, scale, out_dir), digest))
    procs = jobs or os.cpu_count() or 2
    with multiprocessing.get_context("fork").Pool(procs) as pool:
        done = pool.imap_unordered(build_job, [j for j, _ in todo])
        digests = {"%s:%s" % (j[0], j[1]): d for j, d in todo}
        for key, written, names in done:
            # drop what this job wrote last time and no longer writes
            for old in (state.get(key) or {}).get("written", []):
                if old not in written and os.path.exists(os.path.join(out_dir, old)):
                    os.remove(os.path.join(out_dir, old))
            results[key] = {"digest": digests[key], "written": written, "frames": names}
            log("built %s" % key)
        install_fonts(out_dir)
        frames = {}
        for name in sheets.MODULES:
            mod = load_module(name)
            if getattr(mod, "SHEET", None):
                r = results.get("%s:xhdpi" % name) or state.get("%s:xhdpi" % name)
                frames[mod.SHEET] = sorted(r["frames"]) if r else []
        if with_data:
            run_data_generator(out_dir, frames, pool)
    imageio.write_atomic(state_path, json.dumps(results, sort_keys=True, indent=1).encode())
    names = write_manifest(out_dir)
    log("%d sheet jobs rebuilt, %d up to date, %d files in %.1f s" %
        (len(todo), len(modules) * len(canvas.RESOURCE_SETS) - len(todo), len(names), time.time() - t0))
    return True
