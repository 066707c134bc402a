#!/usr/bin/python3
"""The main job end to end: cadhost with the plug-in runs
examples/profile_job.lsp on examples/road.dxf, Sorvan drawing the profile as a
real process; then the bad inputs (a drawing without terrain faces, an empty
selection of profile lines, a Sorvan that does not start).

    main_job_end_to_end.py CADHOST PLUGIN SORVAN WORKDIR
"""
import os
import shutil
import sys

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")
sys.path.insert(0, EXAMPLES)
import run_profile_job  # noqa: E402

TABLE_LAYER = "PROFILE_TABLES"
# Sorvan's default smallest distance between stations: closer ones merge.
MERGE_DISTANCE = 0.03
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


def run_job(cadhost, plugin, program, work, drawing, name, **options):
    out = os.path.join(work, name + ".dxf")
    done = run_profile_job.run(cadhost, plugin, program, drawing, out, **options)
    print(f"--- {name}: exit {done.returncode}\n{done.stdout}{done.stderr}")
    check(done.returncode == 0, f"{name}: the host ended normally")
    check("error" not in done.stdout.lower(), f"{name}: no LISP error")
    return done.stdout.split(), out


def tables(out):
    doc = ezdxf.readfile(out)
    return doc, doc.modelspace().query(f'INSERT[layer=="{TABLE_LAYER}"]')


def main(cadhost, plugin, sorvan, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    road = os.path.join(EXAMPLES, "road.dxf")
    program = run_profile_job.program_folder(sorvan, work)

    # The exchange file as the job writes it, kept by a run whose Sorvan does
    # not exist: the job stops after the start gave no reply.
    probe = os.path.join(work, "probe")
    os.makedirs(probe)
    output, out = run_job(cadhost, plugin, os.path.join(probe, "Sorvan"), work, road, "probe")
    check("Sorvan job: Sorvan gave no reply" in " ".join(output), "probe: the failed start said")
    rows = exchange_rows(os.path.join(probe, "Entities.lsp"))
    check(len(rows) > 10, "the draped axis gives stations")

    # The job itself.
    output, out = run_job(cadhost, plugin, program, work, road, "job")
    check(output[-1:] == ["T"], "job: qvec gave T and the program was loaded")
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
        # A level and a cumulative distance text per station.
        levels = [f"{float(row[0]):.2f}" for row in rows]
        missing = [level for level in levels if level not in texts]
        check(not missing, f"job: the level texts ({missing[:5]})")
        check("0.00" in texts, "job: the first cumulative distance")
    auditor = doc.audit()
    for error in auditor.errors:
        print("audit:", error)
    check(not auditor.has_errors, "job: the result passes ezdxf's audit")

    # An empty selection of profile lines: a header-only exchange file, a reply
    # and a program that draws nothing.
    output, out = run_job(cadhost, plugin, program, work, road, "empty", profiles=False)
    check(output[-1:] == ["T"], "empty: Sorvan replied and the program was loaded")
    check(len(tables(out)[1]) == 0, "empty: nothing drawn")

    # A drawing without terrain faces: the job says so and writes nothing.
    faceless = ezdxf.readfile(road)
    for face in faceless.modelspace().query("3DFACE"):
        faceless.modelspace().delete_entity(face)
    drawing = os.path.join(work, "faceless-in.dxf")
    faceless.saveas(drawing)
    exchange = os.path.join(work, "sorvan", "Entities.lsp")
    if os.path.exists(exchange):
        os.remove(exchange)
    output, out = run_job(cadhost, plugin, program, work, drawing, "faceless")
    check("no terrain faces" in " ".join(output), "faceless: the job said so")
    check(not os.path.exists(exchange), "faceless: no exchange file written")
    check(len(tables(out)[1]) == 0, "faceless: nothing drawn")

    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
