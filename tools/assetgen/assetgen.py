#!/usr/bin/python3
"""Writes the game's whole asset tree: sprite sheets and pictures in the three resource sets,
fonts, and (through data/generate.py) the data files, sounds and level blocks.

    assetgen.py --out DIR                 build (incremental) into DIR
    assetgen.py --contact-sheets DIR      one review picture per sheet
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches (the build watches it)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import sheets  # noqa: E402
from pipeline import build, contact  # noqa: E402


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", help="asset tree directory to write")
    ap.add_argument("--contact-sheets", metavar="DIR", help="write one overview PNG per sheet")
    ap.add_argument("--jobs", type=int, default=None, help="worker processes (default: all cores)")
    ap.add_argument("--only", action="append", help="limit to these sheet modules")
    ap.add_argument("--no-data", action="store_true", help="skip the data generator (art only)")
    ap.add_argument("--force", action="store_true", help="rebuild sheets even when unchanged")
    args = ap.parse_args(argv)
    if not args.out and not args.contact_sheets:
        ap.error("nothing to do: give --out and/or --contact-sheets")
    modules = args.only or list(sheets.MODULES)
    unknown = [m for m in modules if m not in sheets.MODULES]
    if unknown:
        ap.error("unknown sheet modules: " + ", ".join(unknown))
    try:
        if args.out:
            build.build(args.out, modules, args.jobs, args.force, not args.no_data)
        if args.contact_sheets:
            contact.write_contact_sheets(args.contact_sheets, modules, args.jobs)
    except (OSError, ValueError) as err:
        print("assetgen: error: %s" % err, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
