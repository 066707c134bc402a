#!/usr/bin/python3
"""The main job end to end: cadhost with the plug-in runs
examples/profile_job.lsp on examples/road.dxf, Sorvan drawing the profile as a
real process; then the bad inputs (a drawing without terrain faces, an empty
selection of profile lines, a Sorvan that does not start).

    main_job_end_to_end.py CADHOST PLUGIN SORVAN WORKDIR CASE

CASE "prepare" gives Sorvan its program folder once (ENV) under WORKDIR;
the cases "job", "empty" and "no-terrain" each run in a copy of that folder,
so that they can run side by side; "cleanup" removes the prepared folder, and
WORKDIR when no failed case left its folder there.
"""
import os
import shutil
import sys

# ezdxf is imported where a drawing is read: preparing and removing the
# program folder start without it.
HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")
sys.path.insert(0, EXAMPLES)
import run_profile_job  # noqa: E402

ROAD = os.path.join(EXAMPLES, "road.dxf")
TABLE_LAYER = "PROFILE_TABLES"
# Sorvan's default smallest distance between stations: closer ones merge.
MERGE_DISTANCE = 0.03
# The example's configuration: a station up to 2 mm on paper (10 m at 1:5000)
# from the last drawn one keeps its vertex but loses its line and texts.
THIN_DISTANCE = 10.0
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def exchange_rows(path):
    """The station rows (8 lines each, the level first) of the one profile
    block of an exchange file."""
    with open(path, encoding="utf-16") as f:
        lines = f.read().splitlines()
    check(lines[:2] == ["SORVAN_V9", "VAR_CFG"], "the exchange file's header and job block")
    start = lines.index("PROFILE") + 8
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
    import ezdxf

    doc = ezdxf.readfile(out)
    return doc, doc.modelspace().query(f'INSERT[layer=="{TABLE_LAYER}"]')


def drawn_stations(rows):
    """The indexes of the rows whose stations keep their lines: the first, the
    last and each farther than THIN_DISTANCE from the one drawn before."""
    drawn, since = [0], 0.0
    for i in range(1, len(rows) - 1):
        since += float(rows[i - 1][1])
        if since > THIN_DISTANCE:
            drawn.append(i)
            since = 0.0
    return drawn + [len(rows) - 1]


def check_drawn_profile(out, rows):
    doc, inserts = tables(out)
    check(len(inserts) == 1, "job: one profile table insert")
    if len(inserts) == 1:
        block = doc.blocks[inserts[0].dxf.name]
        check(block.block.is_anonymous, "job: the table is an anonymous block")
        texts = [t.dxf.text for t in block.query("TEXT")]
        check("LONGITUDINAL" in texts and "SECTION" in texts, "job: the title")
        check("1" in texts, "job: the profile number")
        for caption in ("Levels", "Partial distances", "Cumulative distances", "Chainage"):
            check(caption in texts, f"job: the band {caption}")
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


CASES = {"job": job, "empty": empty, "no-terrain": no_terrain}


def main(cadhost, plugin, sorvan, work, case):
    prepared = os.path.join(work, "prepared")
    if case == "prepare":
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(prepared)
        run_profile_job.program_folder(sorvan, prepared)
        return 0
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
