"""One line per table record, block and entity of a DXF drawing, in the same
form as the C++ test support writes it, so that the host and ezdxf can be
compared on the same file.

    drawing_summary.py check FILE   audit FILE, then print its summary
    drawing_summary.py make FILE    write a drawing with every entity kind the
                                    host keeps to FILE, then print its summary
"""
import math
import sys

import ezdxf
from ezdxf.math import Vec3


def num(x):
    return format(float(x) + 0.0, ".6g")


def pt(p):
    p = Vec3(p)
    return f"({num(p.x)},{num(p.y)},{num(p.z)})"


def common(e):
    parts = [f"L={e.dxf.layer}"]
    if e.dxf.hasattr("color"):
        parts.append(f"C={e.dxf.color}")
    if e.dxf.hasattr("linetype"):
        parts.append(f"LT={e.dxf.linetype}")
    return " ".join(parts)


def xdata(e):
    if not e.xdata:
        return ""
    parts = []
    for app in sorted(e.xdata.data):
        values = []
        for tag in e.xdata.get(app):
            if tag.code in (1010, 1011, 1012, 1013):
                values.append(f"{tag.code}={pt(tag.value)}")
            elif isinstance(tag.value, float):
                values.append(f"{tag.code}={num(tag.value)}")
            else:
                values.append(f"{tag.code}={tag.value}")
        parts.append(f" X[{app}:{' '.join(values)}]")
    return "".join(parts)


def entity_line(e):
    t = e.dxftype()
    d = e.dxf
    head = f"{t} {common(e)}"
    if t == "LINE":
        body = f"{pt(d.start)} {pt(d.end)}"
    elif t == "POINT":
        body = pt(d.location)
    elif t == "CIRCLE":
        body = f"{pt(d.center)} r={num(d.radius)}"
    elif t == "ARC":
        body = f"{pt(d.center)} r={num(d.radius)} a={num(d.start_angle)}..{num(d.end_angle)}"
    elif t == "TEXT":
        body = (f"'{d.text}' {pt(d.insert)} h={num(d.height)} rot={num(d.get('rotation', 0))} "
                f"w={num(d.get('width', 1))} style={d.get('style', 'Standard')} "
                f"j={d.get('halign', 0)},{d.get('valign', 0)}")
    elif t == "ATTDEF":
        body = f"{d.tag} '{d.text}' {pt(d.insert)} h={num(d.height)}"
    elif t == "MTEXT":
        body = f"'{e.text}' {pt(d.insert)} h={num(d.char_height)} w={num(d.get('width', 0))} at={d.get('attachment_point', 1)}"
    elif t == "INSERT":
        body = (f"{d.name} {pt(d.insert)} s={num(d.get('xscale', 1))},{num(d.get('yscale', 1))} "
                f"rot={num(d.get('rotation', 0))}")
        for a in e.attribs:
            body += f" [ATTRIB {a.dxf.tag}='{a.dxf.text}' {common(a)} {pt(a.dxf.insert)}]"
    elif t == "LWPOLYLINE":
        verts = " ".join(f"({num(x)},{num(y)},{num(s)},{num(w)},{num(b)})"
                         for x, y, s, w, b in e.get_points("xyseb"))
        body = f"f={d.flags} cw={num(d.get('const_width', 0))} {verts}"
    elif t == "POLYLINE":
        verts = []
        for v in e.vertices:
            if v.dxf.flags & 192 == 128:
                verts.append("face(" + ",".join(str(v.dxf.get(k, 0)) for k in ("vtx0", "vtx1", "vtx2", "vtx3")) + ")")
            else:
                verts.append(f"{pt(v.dxf.location)}b={num(v.dxf.get('bulge', 0))}")
        body = f"f={d.flags} m={d.get('m_count', 0)} n={d.get('n_count', 0)} " + " ".join(verts)
    elif t == "3DFACE":
        body = " ".join(pt(d.get(k)) for k in ("vtx0", "vtx1", "vtx2", "vtx3"))
    elif t == "SPLINE":
        body = (f"deg={d.degree} f={d.flags} ctrl=" + ",".join(pt(p) for p in e.control_points)
                + " knots=" + ",".join(num(k) for k in e.knots)
                + " fit=" + ",".join(pt(p) for p in e.fit_points))
    else:
        body = "?"
    return f"  {head} {body}{xdata(e)}"


def summary(doc):
    lines = []
    for layer in sorted(doc.layers, key=lambda r: r.dxf.name.upper()):
        d = layer.dxf
        lines.append(
            f"LAYER {d.name} c={abs(d.color)} on={int(d.color >= 0)} lt={d.linetype} "
            f"frozen={int(bool(d.flags & 1))} locked={int(bool(d.flags & 4))} "
            f"plot={d.get('plot', 1)} lw={d.get('lineweight', -3)}"
            + (f" tc={d.true_color:06X}" if d.hasattr("true_color") else ""))
    for style in sorted(doc.styles, key=lambda r: r.dxf.name.upper()):
        lines.append(f"STYLE {style.dxf.name} font={style.dxf.font} w={num(style.dxf.width)}")
    for ltype in sorted(doc.linetypes, key=lambda r: r.dxf.name.upper()):
        lines.append(f"LTYPE {ltype.dxf.name}")
    for appid in sorted(doc.appids, key=lambda r: r.dxf.name.upper()):
        lines.append(f"APPID {appid.dxf.name}")
    for block in sorted(doc.blocks, key=lambda b: b.name.upper()):
        if block.name.upper() in ("*MODEL_SPACE", "*PAPER_SPACE"):
            continue
        lines.append(f"BLOCK {block.name} base={pt(block.block.dxf.base_point)}")
        lines.extend(entity_line(e) for e in block)
    lines.append("MODEL")
    lines.extend(entity_line(e) for e in doc.modelspace())
    return lines


def make(path):
    doc = ezdxf.new("R2000")
    doc.layers.add("AXES", color=3, linetype="CONTINUOUS", lineweight=35)
    doc.layers.add("OFF", color=5).off()
    frozen = doc.layers.add("FROZEN", color=6)
    frozen.freeze()
    frozen.lock()
    doc.styles.add("ROMANS", font="romans.shx")
    doc.appids.add("KESTRA")
    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (10, 5.5, 1), dxfattribs={"layer": "AXES", "color": 1})
    msp.add_point((3, 4, 5))
    msp.add_circle((1, 2), 3.5)
    msp.add_arc((5, 5), 2, 30, 120, dxfattribs={"layer": "OFF"})
    msp.add_text("KM 0+100 äș", height=2.5, rotation=90,
                 dxfattribs={"style": "ROMANS", "insert": (100, 50)})
    msp.add_mtext("Line one\\PLine two", dxfattribs={"insert": (1, 1), "char_height": 1.5, "width": 20})
    lw = msp.add_lwpolyline([(0, 0, 0.5, 0.5, 0.41421356237309), (10, 0), (10, 5)], format="xyseb",
                            close=True)
    lw.set_xdata("KESTRA", [(1070, 7), (1000, "note"), (1005, lw.dxf.handle), (1040, 2.5),
                            (1010, (1, 2, 3))])
    msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], dxfattribs={"layer": "AXES"})
    msp.add_polyline3d([(0, 0, 1), (5, 0, 2), (5, 5, 3)])
    face = msp.add_polyface()
    face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 1)])
    mesh = msp.add_polymesh((2, 2))
    for i, p in enumerate([(0, 0, 0), (0, 1, 0), (1, 0, 0), (1, 1, 1)]):
        mesh.set_mesh_vertex((i // 2, i % 2), p)
    msp.add_3dface([(0, 0, 0), (4, 0, 0), (4, 3, 1), (0, 3, 1)])
    msp.add_spline([(0, 0), (2, 3), (5, 1), (8, 4)])
    block = doc.blocks.new("PCT", base_point=(1, 1))
    block.add_circle((1, 1), 0.5)
    block.add_attdef("NAME", (2.4, 1), dxfattribs={"height": 1.5})
    block.add_attdef("Z", (2.4, -1.5), dxfattribs={"height": 1.5})
    ins = msp.add_blockref("PCT", (20, 30), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 15})
    ins.add_attrib("NAME", "P1", (22.4, 30), dxfattribs={"layer": "0", "height": 1.5})
    ins.add_attrib("Z", "123.45", (22.4, 27.5), dxfattribs={"layer": "0", "height": 1.5})
    anonymous = doc.blocks.new_anonymous_block()
    anonymous.add_line((0, 0), (1, 1))
    msp.add_blockref(anonymous.name, (50, 50))
    doc.saveas(path)


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "make":
        make(path)
        doc = ezdxf.readfile(path)
    else:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        print(f"AUDIT errors={len(auditor.errors)} fixes={len(auditor.fixes)}")
        for entry in auditor.errors + auditor.fixes:
            print(f"AUDIT {entry.code} {entry.message}")
    for line in summary(doc):
        print(line)


if __name__ == "__main__":
    main()
