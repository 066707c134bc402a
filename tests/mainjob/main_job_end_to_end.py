#!/usr/bin/python3
"""The main job end to end: cadhost with the plug-in runs
examples/profile_job.lsp on examples/road.dxf, Sorvan drawing the profile and
the cross sections as a real process; then the bad inputs (a drawing without
terrain faces, an empty selection of profile lines, a Sorvan that does not
start); and the point job of examples/point_job.lsp, Sorvan processing the
example's survey points in mode DPT.

    main_job_end_to_end.py CADHOST PLUGIN SORVAN WORKDIR CASE

CASE "prepare" gives Sorvan its program folder once (ENV) under WORKDIR;
the cases "job", "sections", "empty", "no-terrain" and "points" each run in a copy of
that folder,
so that they can run side by side; "cleanup" removes the prepared folder, and
WORKDIR when no failed case left its folder there.
"""
import math
import os
import shutil
import sys

# ezdxf is imported where a drawing is read: preparing and removing the
# program folder start without it.
HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")
sys.path.insert(0, EXAMPLES)
import drawn_tables  # noqa: E402
import run_point_job  # noqa: E402
import run_profile_job  # noqa: E402

ROAD = os.path.join(EXAMPLES, "road.dxf")
TABLE_LAYER = drawn_tables.TABLE_LAYER
# Sorvan's default smallest distance between stations: closer ones merge.
MERGE_DISTANCE = 0.03
# The example's configuration: a station up to 3 mm on paper (15 m at 1:5000)
# from the last drawn one keeps its vertex but loses its line and texts.
THIN_DISTANCE = 15.0
# Chainages, levels and plan positions that are the same.
SAME = 1e-6
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def exchange_rows(path):
    """The station rows (8 lines each, the level first) of the longitudinal
    profile's block of an exchange file."""
    with open(path, encoding="utf-16") as f:
        lines = f.read().splitlines()
    check(lines[:2] == ["SORVAN_V9", "VAR_CFG"], "the exchange file's header and job block")
    starts = [i for i, line in enumerate(lines) if line == "PROFILE" and lines[i + 2] == "1"]
    check(len(starts) == 1, "the exchange file holds one longitudinal profile")
    start = starts[0] + 8
    end = lines.index("END", start)
    return [lines[i : i + 8] for i in range(start, end, 8)]


class Job:
    """One run of the example job in cadhost, started at once."""

    def __init__(self, plugin_args, program, drawing, name, work, **options):
        self.name = name
        self.out = os.path.join(work, name + ".dxf")
        self.host = run_profile_job.start(*plugin_args, program, drawing, self.out, **options)

    def finish(self):
        """The words of the host's output, checked for a normal end."""
        done = run_profile_job.finish(self.host)
        print(f"--- {self.name}: exit {done.returncode}\n{done.stdout}{done.stderr}")
        check(done.returncode == 0, f"{self.name}: the host ended normally")
        check("error" not in done.stdout.lower(), f"{self.name}: no LISP error")
        return done.stdout.split()


def tables(out):
    """The drawing the host wrote and its profile tables' inserts."""
    import ezdxf

    doc = ezdxf.readfile(out)
    return doc, doc.modelspace().query(f'INSERT[layer=="{TABLE_LAYER}"]')


def drawn_stations(rows):
    """The indexes of the rows whose stations keep their lines: the first, the
    last and those of a cross section (a section number in the row's fifth
    line); between these, each farther than THIN_DISTANCE from the one drawn
    before it and from the next section's."""
    drawn = [True] * len(rows)
    marks = [i for i in range(1, len(rows) - 1) if rows[i][4]]
    start = 0
    for end in marks + [len(rows) - 1]:
        since = 0.0
        for i in range(start + 1, end):
            since += float(rows[i - 1][1])
            if since > THIN_DISTANCE:
                since = 0.0
            else:
                drawn[i] = False
        ahead = 0.0
        for i in range(end - 1, start, -1):
            ahead += float(rows[i][1])
            if end == len(rows) - 1 or ahead > THIN_DISTANCE:
                break
            drawn[i] = False
        start = end
    return [i for i, kept in enumerate(drawn) if kept]


def empty_bands(block):
    """The captions of a drawn table's bands that hold no text. The captions
    stand centred in the caption column, each in the middle of its band; a
    band's texts stand right of that column, well inside half the way to the
    next caption from its own (the point codes above the table stand on its
    top line)."""
    texts = list(block.query("TEXT"))
    levels = [t for t in texts if t.dxf.text == "Levels"]
    if len(levels) != 1:
        return ["Levels"]
    column = levels[0].dxf.insert.x
    captions = [t for t in texts if abs(t.dxf.insert.x - column) < SAME and t.dxf.valign == 2]
    empty = []
    for caption in captions:
        y = caption.dxf.insert.y
        reach = 0.4 * min(abs(other.dxf.insert.y - y) for other in captions if other is not caption)
        if not any(t.dxf.insert.x > column + SAME and abs(t.dxf.insert.y - y) < reach
                   for t in texts):
            empty.append(caption.dxf.text)
    return empty


def check_drawn_profile(out, rows):
    doc, _ = tables(out)
    longitudinal, _ = drawn_tables.tables(doc)
    check(len(longitudinal) == 1, "job: one longitudinal profile table insert")
    if len(longitudinal) == 1:
        block = doc.blocks[longitudinal[0].dxf.name]
        check(block.block.is_anonymous, "job: the table is an anonymous block")
        texts = [t.dxf.text for t in block.query("TEXT")]
        check("LONGITUDINAL" in texts and "SECTION" in texts, "job: the title")
        check("1" in texts, "job: the profile number")
        for caption in ("Gradients", "Levels", "Partial distances", "Cumulative distances",
                        "Section numbers", "Chainage"):
            check(caption in texts, f"job: the band {caption}")
        check(not empty_bands(block), f"job: every band holds texts ({empty_bands(block)})")
        check("Km0" in texts, "job: the chainage mark at the start")
        stations = 1 + sum(1 for row in rows[:-1] if float(row[1]) >= MERGE_DISTANCE)
        polylines = sorted(block.query("LWPOLYLINE"), key=len)
        check(polylines and len(polylines[-1]) == stations,
              f"job: the profile line has one vertex per station "
              f"({len(polylines[-1]) if polylines else 0} for {stations})")
        # A level text per station that keeps its line, and none of the others.
        levels = [f"{float(row[0]):.2f}" for row in rows]
        kept = [levels[i] for i in drawn_stations(rows)]
        missing = [level for level in kept if level not in texts]
        check(not missing, f"job: the level texts ({missing[:5]})")
        thinned = set(levels) - set(kept)
        check(thinned and not thinned & set(texts), "job: the stations thinned out have no level text")
        check("0.00" in texts, "job: the first cumulative distance")
    auditor = doc.audit()
    for error in auditor.errors:
        print("audit:", error)
    check(not auditor.has_errors, "job: the result passes ezdxf's audit")


def job(plugin_args, program, work):
    """The job itself, and beside it the same job with a Sorvan that does not
    exist: that run stops after the start gave no reply and keeps the exchange
    file as the job writes it, whose stations the drawn profile must show."""
    probe = os.path.join(work, "probe")
    os.makedirs(probe)
    missing = Job(plugin_args, os.path.join(probe, "Sorvan"), ROAD, "probe", work)
    drawn = Job(plugin_args, program, ROAD, "job", work)
    check("Sorvan job: Sorvan gave no reply" in " ".join(missing.finish()),
          "probe: the failed start said")
    output = drawn.finish()
    check(output[-1:] == ["T"], "job: qvec gave T and the program was loaded")
    rows = exchange_rows(os.path.join(probe, "Entities.lsp"))
    check(len(rows) > 10, "the draped axis gives stations")
    check_drawn_profile(drawn.out, rows)


# The example's cross sections: every 50 m and at the arc's ends, 15 m to
# each side of the draped axis.
SECTION_INTERVAL = 50.0
SECTION_WIDTH = 15.0
SECTION_LAYER = "CROSS_SECTIONS"


def plan_distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def chainage_text(chainage):
    """A chainage as the section captions write it: Km0+335.410m."""
    km, metres = divmod(round(chainage * 1000), 1000000)
    return f"Km{km}+{metres / 1000:07.3f}m"


class Terrain:
    """The terrain's triangles from the drawing's 3DFACEs: the level at a plan
    point."""

    def __init__(self, msp):
        self.triangles = []
        for face in msp.query("3DFACE"):
            corners = [face.dxf.get(name) for name in ("vtx0", "vtx1", "vtx2", "vtx3")]
            self.triangles.append(corners[:3])
            if corners[3] != corners[2]:
                self.triangles.append([corners[0], corners[2], corners[3]])

    def level(self, x, y):
        for a, b, c in self.triangles:
            det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y)
            u = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / det
            v = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / det
            if min(u, v, 1 - u - v) >= -1e-9:
                return u * a.z + v * b.z + (1 - u - v) * c.z
        return None


def stations_expected(msp):
    """The chainages along the draped axis where the job cuts sections: every
    SECTION_INTERVAL from its start, its end and the ends of the flat axis's
    arcs, which are vertices of the draped one; and the draped axis's
    vertices, each with its chainage."""
    ground = msp.query('POLYLINE[layer=="GROUND"]')
    check(len(ground) == 1, "sections: one draped axis")
    vertices, chainages = [v.dxf.location for v in ground[0].vertices], [0.0]
    for a, b in zip(vertices, vertices[1:]):
        chainages.append(chainages[-1] + plan_distance(a, b))
    length = chainages[-1]
    stations = [k * SECTION_INTERVAL for k in range(int(length / SECTION_INTERVAL) + 1)]
    stations.append(length)
    axis = msp.query('LWPOLYLINE[layer=="AXIS"]')[0]
    points = list(axis.get_points("xyb"))
    arc_ends = {i for i, p in enumerate(points) if p[2] != 0.0}
    arc_ends |= {i + 1 for i in arc_ends}
    for i in sorted(arc_ends):
        at = [c for v, c in zip(vertices, chainages) if plan_distance(v, points[i]) < 1e-3]
        check(len(at) == 1, f"sections: the arc end {i} is a vertex of the draped axis")
        if at and all(abs(at[0] - s) > 1e-3 for s in stations):
            stations.append(at[0])
    return sorted(stations), list(zip(vertices, chainages))


def section_record(polyline):
    """(number, chainage, connected, axis index) of a section's object record."""
    tags = polyline.get_xdata("SORVAN") if polyline.has_xdata("SORVAN") else []
    values = [tag.value for tag in tags]
    if len(values) != 14:
        return None
    return values[6], values[7], values[10], values[11]


def check_cut_sections(msp, stations, axis_vertices):
    """The section lines in plan: one per station, numbered in chainage order,
    each on the terrain, 15 m to each side, its axis point on the draped
    axis. Their levels by number."""
    terrain = Terrain(msp)
    sections = msp.query(f'POLYLINE[layer=="{SECTION_LAYER}"]')
    check(len(sections) == len(stations),
          f"sections: one section line per station ({len(sections)} for {len(stations)})")
    levels = {}
    for polyline in sections:
        record = section_record(polyline)
        check(record is not None, "sections: each section line carries its record")
        if record is None:
            continue
        number, chainage, connected, index = record
        where = f"section {number}"
        check(number.isdigit() and 1 <= int(number) <= len(stations)
              and abs(stations[int(number) - 1] - chainage) <= SAME,
              f"{where}: numbered in chainage order ({chainage})")
        points = [v.dxf.location for v in polyline.vertices]
        off = [p for p in points if terrain.level(p.x, p.y) is None
               or abs(terrain.level(p.x, p.y) - p.z) > SAME]
        check(not off, f"{where}: its ground line lies on the terrain ({off[:3]})")
        check(connected == 1 and 0 <= index < len(points), f"{where}: connected to the axis")
        if connected == 1 and 0 <= index < len(points):
            axis_point = points[index]
            on_axis = [c for v, c in axis_vertices
                       if plan_distance(v, axis_point) <= SAME and abs(v.z - axis_point.z) <= SAME]
            check(len(on_axis) == 1 and abs(on_axis[0] - chainage) <= SAME,
                  f"{where}: its axis point is the draped axis's vertex at its chainage")
            widths = [plan_distance(points[0], axis_point), plan_distance(points[-1], axis_point)]
            check(all(abs(w - SECTION_WIDTH) <= SAME for w in widths),
                  f"{where}: {SECTION_WIDTH} m to each side ({widths})")
        levels[number] = {f"{p.z:.2f}" for p in points}
    return levels


def check_drawn_sections(doc, stations, levels):
    """One drawn cross section per station, its number and chainage in its
    caption and only levels of its ground line in its table."""
    _, drawn = drawn_tables.tables(doc)
    captions = [drawn_tables.section_caption(doc, insert) for insert in drawn]
    expected = [(k + 1, chainage_text(c)) for k, c in enumerate(stations)]
    check(captions == expected, f"sections: one drawn section per station ({captions[:3]}...)")
    for insert, caption in zip(drawn, captions):
        number = str(caption[0])
        texts = set(drawn_tables.block_texts(doc, insert))
        # The level texts stand upright at the stations; the distances there
        # are far smaller than the terrain's levels.
        drawn_levels = {t.dxf.text for t in doc.blocks[insert.dxf.name].query("TEXT")
                        if abs(t.dxf.rotation - 90) < 1e-6 and float(t.dxf.text) > 100}
        check(drawn_levels and drawn_levels <= levels.get(number, set()),
              f"section {number}: the drawn levels are its ground line's "
              f"({sorted(drawn_levels - levels.get(number, set()))})")
        check("0.00" in texts, f"section {number}: the axis's offset 0.00")
        empty = empty_bands(doc.blocks[insert.dxf.name])
        check(not empty, f"section {number}: every band holds texts ({empty})")


def check_section_numbers_band(doc, stations):
    """The section numbers in the longitudinal profile's band, each at its
    station."""
    longitudinal, _ = drawn_tables.tables(doc)
    check(len(longitudinal) == 1, "sections: one longitudinal profile drawn")
    if len(longitudinal) != 1:
        return
    block = doc.blocks[longitudinal[0].dxf.name]
    texts = list(block.query("TEXT"))
    caption = [t for t in texts if t.dxf.text == "Section numbers"]
    check(len(caption) == 1, "profile: the band Section numbers")
    if len(caption) != 1:
        return
    band_y = caption[0].dxf.insert.y
    ground_line = max(block.query("LWPOLYLINE"), key=len)
    start_x = ground_line[0][0]
    in_band = sorted((t.dxf.insert.x, t.dxf.text) for t in texts
                     if t.dxf.text != "Section numbers" and abs(t.dxf.insert.y - band_y) <= SAME)
    check([text for _, text in in_band] == [str(k + 1) for k in range(len(stations))],
          f"profile: the band holds the section numbers in order ({in_band[:5]}...)")
    if len(in_band) == len(stations):
        # The profile is drawn with one drawing unit per metre of the axis.
        misplaced = [text for (x, text), c in zip(in_band, stations)
                     if abs(x - start_x - c) > 1e-3]
        check(not misplaced, f"profile: each section number at its station ({misplaced})")


def sections(plugin_args, program, work):
    """The job's cross sections, in the drawing the host wrote."""
    import ezdxf

    run = Job(plugin_args, program, ROAD, "sections", work)
    check(run.finish()[-1:] == ["T"], "sections: qvec gave T and the program was loaded")
    doc = ezdxf.readfile(run.out)
    stations, axis_vertices = stations_expected(doc.modelspace())
    check(len(stations) > 20, "sections: the axis gives its stations")
    levels = check_cut_sections(doc.modelspace(), stations, axis_vertices)
    check_drawn_sections(doc, stations, levels)
    check_section_numbers_band(doc, stations)


def empty(plugin_args, program, work):
    """An empty selection of profile lines: a header-only exchange file, a
    reply and a program that draws nothing."""
    run = Job(plugin_args, program, ROAD, "empty", work, profiles=False)
    check(run.finish()[-1:] == ["T"], "empty: Sorvan replied and the program was loaded")
    check(len(tables(run.out)[1]) == 0, "empty: nothing drawn")


def no_terrain(plugin_args, program, work):
    """A drawing without terrain faces: the job says so and writes nothing."""
    import ezdxf

    faceless = ezdxf.readfile(ROAD)
    for face in faceless.modelspace().query("3DFACE"):
        faceless.modelspace().delete_entity(face)
    drawing = os.path.join(work, "faceless-in.dxf")
    faceless.saveas(drawing)
    run = Job(plugin_args, program, drawing, "faceless", work)
    check("no terrain faces" in " ".join(run.finish()), "faceless: the job said so")
    check(not os.path.exists(os.path.join(os.path.dirname(program), "Entities.lsp")),
          "faceless: no exchange file written")
    check(len(tables(run.out)[1]) == 0, "faceless: nothing drawn")


# The example's configuration: points closer than this in all three
# coordinates are common, and only the first of them is drawn.
COMMON_DISTANCE = 0.03


def kept_points(path):
    """The survey points of a point file that the processing keeps: each one
    not common with an earlier kept one. (name, northing, easting, level,
    code) each."""
    kept = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, north, east, level, code = line.split()
            point = (name, float(north), float(east), float(level), code)
            if not any(all(abs(a - b) < COMMON_DISTANCE for a, b in zip(point[1:4], k[1:4]))
                       for k in kept):
                kept.append(point)
    return kept


def points(plugin_args, program, work):
    """The point job: one circle and one two-line label per point kept, each
    circle at its point, each label naming the point with its code and level;
    and a point file without points."""
    import ezdxf

    out = os.path.join(work, "points.dxf")
    done = run_profile_job.finish(run_point_job.start(
        *plugin_args, program, ROAD, run_point_job.POINTS, out))
    print(f"--- points: exit {done.returncode}\n{done.stdout}{done.stderr}")
    check(not run_profile_job.user_errors(done.stderr),
          "points: no error or warning for the user, the offscreen platform's notes aside")
    kept = kept_points(run_point_job.POINTS)
    with open(run_point_job.POINTS, encoding="utf-8") as f:
        check(len(kept) < len(f.readlines()), "points: the file holds a common point")
    check(run_point_job.drawn_count(done) == len(kept),
          f"points: the job drew every point kept ({run_point_job.drawn_count(done)} "
          f"for {len(kept)})")
    msp = ezdxf.readfile(out).modelspace()
    circles = msp.query('CIRCLE[layer=="SURVEY_POINTS"]')
    texts = [t.dxf.text for t in msp.query('TEXT[layer=="SURVEY_TEXTS"]')]
    check(len(circles) == len(kept), f"points: a symbol per point ({len(circles)} for {len(kept)})")
    check(len(texts) == 2 * len(kept), f"points: two texts per point ({len(texts)})")
    centres = sorted((round(c.dxf.center.x, 3), round(c.dxf.center.y, 3)) for c in circles)
    check(centres == sorted((east, north) for _, north, east, _, _ in kept),
          "points: each symbol at its point")
    missing = [name for name, _, _, level, code in kept
               if f"{name} {code}" not in texts or f"{level:.3f}" not in texts]
    check(not missing, f"points: each point's name, code and level drawn ({missing[:5]})")
    # A file without a point: the form's message goes unanswered by anyone,
    # the form closes with no reply and the job says so, drawing nothing.
    bad = os.path.join(work, "bad.coo")
    with open(bad, "w", encoding="utf-8") as f:
        f.write("no point here\n1 north east\n")
    bad_out = os.path.join(work, "bad.dxf")
    done = run_profile_job.finish(run_point_job.start(
        *plugin_args, program, ROAD, bad, bad_out))
    print(f"--- no points: exit {done.returncode}\n{done.stdout}{done.stderr}")
    check("Sorvan point job: Sorvan drew no points" in " ".join(done.stdout.split()),
          "no points: the job said so")
    check(not ezdxf.readfile(bad_out).modelspace().query('*[layer=="SURVEY_POINTS"]'),
          "no points: nothing drawn")


# The kinds of files a configuration names.
NAMED_FILE_EXTENSIONS = (".rtb", ".cod", ".lay", ".lin", ".dwg")


def configuration_files(path):
    """The files the configuration at path names: every field of its lines
    that ends with the extension of a file it may name."""
    with open(path, encoding="utf-8-sig") as f:
        fields = [field.strip() for line in f.read().splitlines() for field in line.split(",")]
    return [field for field in fields if field.lower().endswith(NAMED_FILE_EXTENSIONS)]


def check_named_files(folder):
    """Every file the job's configuration names lies in the program folder;
    a block drawing NAME.dwg as the CAD host reads it, NAME.dxf."""
    named = configuration_files(os.path.join(folder, "Sorvan.cfg"))
    check(len(named) >= 7, f"the configuration names its files: {named}")
    for name in named:
        path = os.path.join(folder, name)
        if name.lower().endswith(".dwg"):
            path = path[:-4] + ".dxf"
        check(os.path.isfile(path), f"the configuration's {name} is installed")


CASES = {"job": job, "sections": sections, "empty": empty, "no-terrain": no_terrain,
         "points": points}


def main(cadhost, plugin, sorvan, work, case):
    prepared = os.path.join(work, "prepared")
    if case == "prepare":
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(prepared)
        run_profile_job.program_folder(sorvan, prepared)
        check_named_files(os.path.join(prepared, "sorvan"))
        return 1 if failures else 0
    if case == "cleanup":
        # A failed case keeps its folder for a look.
        shutil.rmtree(prepared, ignore_errors=True)
        if os.path.isdir(work) and not os.listdir(work):
            os.rmdir(work)
        return 0
    if case not in CASES:
        sys.exit(__doc__)
    own = os.path.join(work, case)
    shutil.rmtree(own, ignore_errors=True)
    os.makedirs(own)
    program = run_profile_job.copy_program_folder(
        os.path.join(prepared, "sorvan", "Sorvan"), own)
    CASES[case]((cadhost, plugin), program, own)
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    shutil.rmtree(own, ignore_errors=True)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
