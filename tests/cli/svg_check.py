"""Checks an SVG written by "optimize --format svg,json" against the JSON of the same run, reading
the SVG with an XML parser of its own (xml.etree), so that the writer is not its own judge.

Usage: svg_check.py SVG JSON MILLIMETRES_PER_UNIT
Prints "paths N closed C" and exits 0 when everything matches; otherwise prints what differs and
exits 1.
"""
import json
import re
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"


def fail(message):
    print(message)
    sys.exit(1)


def read_d(d):
    """The points of a path's data and whether it ends with Z."""
    tokens = re.findall(r"[MLZ]|[-+0-9.eE]+", d)
    points, closed, i = [], False, 0
    while i < len(tokens):
        command = tokens[i]
        if command == "Z":
            closed = True
            i += 1
            if i != len(tokens):
                fail("Z before the end of " + d[:60])
            continue
        if command not in "ML" or (command == "M") != (i == 0):
            fail("unexpected command %r in %s" % (command, d[:60]))
        points.append((float(tokens[i + 1]), float(tokens[i + 2])))
        i += 3
    return points, closed


def main(svg_path, json_path, mm_per_unit):
    drawing = json.load(open(json_path))
    paths = [p for p in drawing["paths"] if len(p["points"]) >= 2]
    root = ET.parse(svg_path).getroot()
    if root.tag != NS + "svg":
        fail("root is " + root.tag)

    xs = [x for p in paths for x, _ in p["points"]]
    ys = [y for p in paths for _, y in p["points"]]
    minx, maxx, miny, maxy = min(xs), max(xs), min(ys), max(ys)
    box = [minx, miny, maxx - minx, maxy - miny]
    if [float(v) for v in root.get("viewBox").split()] != box:
        fail("viewBox %s, bounding box %r" % (root.get("viewBox"), box))
    for name, side in (("width", box[2]), ("height", box[3])):
        value = root.get(name)
        if not value.endswith("mm") or float(value[:-2]) != side * mm_per_unit:
            fail("%s %s for %r units of %r mm" % (name, value, side, mm_per_unit))

    groups = root.findall(NS + "g")
    if len(groups) != 1:
        fail("%d groups" % len(groups))
    flip = "matrix(1 0 0 -1 0 %s)" % groups[0].get("transform").split()[-1][:-1]
    if groups[0].get("transform") != flip or float(flip.split()[-1][:-1]) != miny + maxy:
        fail("transform " + groups[0].get("transform"))

    elements = root.findall(".//" + NS + "path")
    if len(elements) != len(paths):
        fail("%d path elements for %d paths" % (len(elements), len(paths)))
    for n, (element, path) in enumerate(zip(elements, paths)):
        points, closed = read_d(element.get("d"))
        expected = [tuple(p) for p in path["points"]]
        if points != expected or closed != path["closed"]:
            fail("path %d differs" % n)
        colour = "#000000" if closed else "#ff0000"
        if element.get("fill") != "none" or element.get("stroke") != colour:
            fail("path %d: fill %s stroke %s" % (n, element.get("fill"), element.get("stroke")))
    print("paths %d closed %d" % (len(paths), sum(p["closed"] for p in paths)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], float(sys.argv[3]))
