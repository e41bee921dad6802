"""Reads a DXF file written with --keep-layers with ezdxf and prints, one item a line: the audit's
error count, every layer of the LAYER table as "layer NAME COLOUR TRUECOLOUR" (TRUECOLOUR -1
when none), then every model-space entity as "TYPE LAYER COLOUR TRUECOLOUR" (COLOUR 256:
BYLAYER), followed by "bulges N" for an LWPOLYLINE with N arcs. An SVG file given second is
parsed as XML; its layer groups are printed as "group LABEL ID" followed by the strokes of their
paths, each with "+arcs" when its outline has arc commands.
"""
import sys
import xml.etree.ElementTree as ET

import ezdxf

INKSCAPE = "{http://www.inkscape.org/namespaces/inkscape}"
SVG = "{http://www.w3.org/2000/svg}"


def main(dxf_path, svg_path=None):
    doc = ezdxf.readfile(dxf_path)
    auditor = doc.audit()
    print("audit", len(auditor.errors))
    for layer in doc.layers:
        tc = layer.dxf.get("true_color", -1)
        print("layer", layer.dxf.name, layer.dxf.color, tc)
    for e in doc.modelspace():
        line = [e.dxftype(), e.dxf.layer, e.dxf.color, e.dxf.get("true_color", -1)]
        if e.dxftype() == "LWPOLYLINE":
            bulges = sum(1 for b in e.get_points("b") if b[0] != 0)
            if bulges:
                line += ["bulges", bulges]
        print(*line)
    if svg_path:
        root = ET.parse(svg_path).getroot()
        for g in root.iter(SVG + "g"):
            if g.get(INKSCAPE + "groupmode") != "layer":
                continue
            strokes = [p.get("stroke") + ("+arcs" if "A" in p.get("d") else "")
                       for p in g.iter(SVG + "path")]
            print("group", g.get(INKSCAPE + "label"), g.get("id"), *strokes)


if __name__ == "__main__":
    main(*sys.argv[1:])
