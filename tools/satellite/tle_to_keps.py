#!/usr/bin/env python3
"""Writes the station's element file (AMSAT verbose layout) from two-line sets.

Usage: tle_to_keps.py TLE_FILE OUT_FILE [CATALOG=NAME ...]

Without CATALOG=NAME pairs the default selection below is written. Values are
copied digit for digit from the two-line fields; the decay rate is the
first-derivative field (half the mean motion's rate of change, rev/day^2),
as AMSAT bulletins give it. Names are short (3 to 9 characters) because each
becomes the satellite's call on the map. Records are separated by a blank
line; no checksum line is written (the station does not check it).
"""
import sys

# Catalog number and the name shown for it: amateur and weather satellites.
DEFAULT = [
    ("07530", "AO-7"), ("22825", "AO-27"), ("24278", "FO-29"), ("26931", "NO-44"),
    ("27848", "CO-57"), ("32785", "CO-65"), ("32953", "RS-30"), ("35932", "SWISSCUBE"),
    ("36122", "HOPE-1"), ("39153", "CUBEBUG-1"), ("39440", "LO-74"), ("40025", "EO-79"),
    ("40074", "UKUBE-1"), ("40907", "XW-2D"), ("40911", "XW-2B"), ("40927", "TW-1B"),
    ("41557", "LO-87"), ("28654", "NOAA-18"), ("38771", "METOP-B"),
]


def read_sets(path):
    with open(path) as f:
        lines = [l.rstrip("\r\n") for l in f if l.strip()]
    sets = {}
    for i in range(len(lines) - 2):
        l1, l2 = lines[i + 1], lines[i + 2]
        if l1.startswith("1 ") and l2.startswith("2 ") and l1[2:7] == l2[2:7]:
            sets.setdefault(l1[2:7].strip().zfill(5), (lines[i].strip(), l1, l2))
    return sets


def decay_text(field):
    # " .00000357" or "-.00000052" (rev/day^2, already halved)
    value = float(field.strip().replace("-.", "-0.").replace(" .", "0.") or 0)
    return f"{value:.8g}"


def record(name, l1, l2):
    def row(label, value):
        return f"{label:<16}{value}"
    return [
        row("Satellite:", name),
        row("Catalog number:", l1[2:7].strip()),
        row("Epoch time:", l1[18:32].strip()),
        row("Element set:", l1[64:68].strip()),
        row("Inclination:", l2[8:16].strip() + " deg"),
        row("RA of node:", l2[17:25].strip() + " deg"),
        row("Eccentricity:", "0." + l2[26:33].strip()),
        row("Arg of perigee:", l2[34:42].strip() + " deg"),
        row("Mean anomaly:", l2[43:51].strip() + " deg"),
        row("Mean motion:", l2[52:63].strip() + " rev/day"),
        row("Decay rate:", decay_text(l1[33:43]) + " rev/day^2"),
        row("Epoch rev:", l2[63:68].strip()),
    ]


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: tle_to_keps.py TLE_FILE OUT_FILE [CATALOG=NAME ...]")
    sets = read_sets(sys.argv[1])
    pick = [tuple(a.split("=", 1)) for a in sys.argv[3:]] or DEFAULT
    out = ["Orbital elements in the AMSAT verbose layout, from NORAD two-line element sets", ""]
    for catalog, name in pick:
        catalog = catalog.zfill(5)
        if catalog not in sets:
            sys.exit(f"catalog number {catalog} not in {sys.argv[1]}")
        out += record(name, sets[catalog][1], sets[catalog][2]) + [""]
    with open(sys.argv[2], "w", newline="\r\n") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
