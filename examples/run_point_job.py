#!/usr/bin/python3
"""Runs the point job of examples/point_job.lsp in the stand-in CAD host.

Sorvan gets a program folder of its own as for the profile job
(run_profile_job.program_folder); the host opens the drawing, starts Sorvan
in mode DPT on the survey point file and draws the processed points.

    run_point_job.py --cadhost BIN --plugin FILE --sorvan BIN --drawing IN.dxf
                     --points FILE --out OUT.dxf [--work DIR]

Prints the host's output; the exit code is 0 when the job drew its points.
"""
import argparse
import os
import subprocess
import sys
import tempfile

import run_profile_job

HERE = os.path.dirname(os.path.abspath(__file__))
POINTS = os.path.join(HERE, "survey_points.coo")


def start(cadhost, plugin, program, drawing, points, out):
    """Starts the job with the Sorvan program of a prepared folder; the host's
    process, its output captured as text."""
    lisp = run_profile_job.lisp_text
    command = [cadhost, drawing, "--plugin", plugin,
               "--eval", f"(setq *sorvan* {lisp(program)})",
               "--eval", f"(setq *points* {lisp(os.path.abspath(points))})",
               "--load", os.path.join(HERE, "point_job.lsp"),
               "--eval", "*job-result*", "--out", out]
    return subprocess.Popen(command, env=run_profile_job.job_environment(program),
                            stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)


def drawn_count(done):
    """The number of points the job drew, from the host's last output word;
    None when the job failed."""
    words = done.stdout.split()
    if done.returncode != 0 or not words or not words[-1].isdigit():
        return None
    return int(words[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("cadhost", "plugin", "sorvan", "drawing", "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--points", default=POINTS)
    parser.add_argument("--work")
    options = parser.parse_args()
    work = options.work or tempfile.mkdtemp(prefix="sorvan-points-")
    program = run_profile_job.program_folder(options.sorvan, work)
    done = run_profile_job.finish(start(options.cadhost, options.plugin, program,
                                        options.drawing, options.points, options.out))
    sys.stdout.write(done.stdout)
    sys.stderr.write(run_profile_job.user_errors(done.stderr))
    return 0 if drawn_count(done) else 1


if __name__ == "__main__":
    sys.exit(main())
