#!/usr/bin/env python3
"""Sub-satellite points of two-line element sets by SGP4 (python3-sgp4).

Usage: sgp4_points.py TLE_FILE HOURS STEP_MINUTES [CATALOG ...]

Prints one line per satellite (all, or those of the catalog numbers given)
and moment, tab separated: catalog number, days after epoch, latitude
(geocentric, deg N), longitude (deg E).
A second reference for the station's simpler orbit model; exits 2 when the
sgp4 module is missing.
"""
import math
import sys

try:
    from sgp4.api import Satrec, WGS72
    from sgp4.propagation import gstime
except ImportError:
    sys.exit(2)


def read_sets(path):
    with open(path) as f:
        lines = [l.rstrip("\r\n") for l in f if l.strip()]
    i = 0
    while i + 2 < len(lines):
        if lines[i + 1].startswith("1 ") and lines[i + 2].startswith("2 "):
            yield lines[i].strip(), lines[i + 1], lines[i + 2]
            i += 3
        else:
            i += 1


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: sgp4_points.py TLE_FILE HOURS STEP_MINUTES [CATALOG ...]")
    path, hours, step = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    wanted = {c.zfill(5) for c in sys.argv[4:]}
    for name, l1, l2 in read_sets(path):
        catalog = l1[2:7].strip().zfill(5)
        if wanted and catalog not in wanted:
            continue
        sat = Satrec.twoline2rv(l1, l2, WGS72)
        minutes = 0.0
        while minutes <= hours * 60 + 1e-9:
            jd = sat.jdsatepoch
            fr = sat.jdsatepochF + minutes / 1440.0
            err, r, _ = sat.sgp4(jd, fr)
            if err == 0:
                theta = gstime(jd + fr)
                lon = math.degrees(math.atan2(r[1], r[0]) - theta)
                lon = (lon + 180.0) % 360.0 - 180.0
                lat = math.degrees(math.atan2(r[2], math.hypot(r[0], r[1])))
                print(f"{catalog}\t{minutes / 1440.0:.8f}\t{lat:.5f}\t{lon:.5f}")
            minutes += step


if __name__ == "__main__":
    main()
