#!/usr/bin/python3
"""Runs the profile job of examples/profile_job.lsp in the stand-in CAD host.

Sorvan gets a program folder of its own, as after an installation: the
program (hard-linked or copied), the files that ship beside it (those of
app/programfiles: the language file, the block drawings, the linetype file,
the CAD-side LISP file; and the examples folder), the settings file that
chooses the English language and the default layer and band-table files that
its ENV mode writes; and the job's configuration, Sorvan.cfg of this folder.
Only a folder's owner writes in it: when this runs as root, the folder is an
unprivileged user's while ENV runs as that user, so that the system search
path is left as it is, and root's own again afterwards, so that the jobs run
Sorvan in a folder that is the running user's own. Jobs that run side by
side each take a copy of such a folder (copy_program_folder), as each writes
its exchange file into Sorvan's folder.

    run_profile_job.py --cadhost BIN --plugin FILE --sorvan BIN --drawing IN.dxf
                       --out OUT.dxf [--work DIR] [--no-profiles]

Prints the host's output; the exit code is 0 when the job drew its profile.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# The files that ship beside the program; the build copies them there.
PROGRAM_FILES = os.path.join(HERE, "..", "app", "programfiles")
# The examples folder the build puts beside the program.
EXAMPLES_FOLDER = "Example"
NOBODY = 65534
# What Qt's offscreen platform, on which the jobs run without a screen, says
# of each window feature it does not have when a form uses it: notes of the
# platform, not of the job, left out of the output the runners show.
OFFSCREEN_WINDOW_NOTES = frozenset(
    "This plugin does not support " + feature
    for feature in ("propagateSizeHints()", "setting window opacity", "setting window masks",
                    "raise()", "lower()", "grabbing the keyboard", "grabbing the mouse"))


def lisp_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def place_program(sorvan, program):
    """The program at its new place: a hard link where the file system allows
    one (Sorvan finds its files beside the name it was started by)."""
    if not os.path.exists(program):
        try:
            os.link(sorvan, program)
        except OSError:
            shutil.copy2(sorvan, program)


def program_environment(work, user=None):
    """The environment Sorvan and the host run in: offscreen, with a runtime
    folder under work that is the user's own (the running user's without
    one), as a login session would give it: a job started outside one has
    none, and the system's temporary folder need not take another."""
    runtime = os.path.join(work, "runtime" if user is None else f"runtime-{user}")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    if user is not None:
        os.chown(runtime, user, user)
    return dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime)


def job_environment(program):
    """program_environment for a job whose Sorvan is program, in the work
    folder its program folder lies in."""
    return program_environment(os.path.dirname(os.path.dirname(os.path.abspath(program))))


def set_owner(folder, user):
    """The folder and everything in it the user's (its group of the same
    number), links not followed."""
    os.lchown(folder, user, user)
    for parent, folders, files in os.walk(folder):
        for name in folders + files:
            os.lchown(os.path.join(parent, name), user, user)


def program_folder(sorvan, work):
    """Sorvan's folder under work, with the files an installation leaves."""
    folder = os.path.join(work, "sorvan")
    os.makedirs(folder, exist_ok=True)
    program = os.path.join(folder, "Sorvan")
    place_program(sorvan, program)
    shutil.copy2(os.path.join(HERE, "Sorvan.cfg"), folder)
    source_folder = os.path.dirname(os.path.abspath(sorvan))
    for name in sorted(os.listdir(PROGRAM_FILES)):
        shutil.copy2(os.path.join(source_folder, name), folder)
    examples = os.path.join(source_folder, EXAMPLES_FOLDER)
    if os.path.isdir(examples):
        shutil.copytree(examples, os.path.join(folder, EXAMPLES_FOLDER), dirs_exist_ok=True)
    # The settings file names the language chosen at installation.
    with open(os.path.join(folder, "Sorvan.ini"), "w", encoding="utf-8") as settings:
        settings.write("[Product info]\nLanguageFile=Sorvan-english.lng\n")
    as_user = {}
    if os.geteuid() == 0:
        os.chmod(work, 0o755)
        set_owner(folder, NOBODY)
        as_user = {"user": NOBODY, "group": NOBODY, "extra_groups": []}
    environment = program_environment(work, NOBODY if as_user else None)
    subprocess.run([program, "ENV"], env=environment, check=True, timeout=60, **as_user)
    if as_user:
        # The folder is root's own again, as an installation leaves it: the
        # jobs then run in a folder no other user may change.
        set_owner(folder, 0)
    for name in ("Sorvan.lay", "Sorvan.rtb"):
        if not os.path.isfile(os.path.join(folder, name)):
            sys.exit(f"run_profile_job: Sorvan ENV wrote no {name}")
    return program


def copy_program_folder(program, work):
    """A folder of Sorvan's own under work, a copy of the prepared folder of
    program; its program."""
    folder = os.path.join(work, "sorvan")
    os.makedirs(folder, exist_ok=True)
    copy = os.path.join(folder, "Sorvan")
    place_program(program, copy)
    prepared = os.path.dirname(program)
    for name in os.listdir(prepared):
        path = os.path.join(prepared, name)
        if name != "Sorvan" and os.path.isfile(path):
            shutil.copy2(path, folder)
    return copy


def start(cadhost, plugin, program, drawing, out, profiles=True):
    """Starts the job with the Sorvan program of a prepared folder; the host's
    process, its output captured as text."""
    evals = ["--eval", f"(setq *sorvan* {lisp_text(program)})"]
    if not profiles:
        evals += ["--eval", "(setq *no-profiles* T)"]
    command = [cadhost, drawing, "--plugin", plugin, *evals,
               "--load", os.path.join(HERE, "profile_job.lsp"),
               "--eval", "*job-result*", "--out", out]
    return subprocess.Popen(command, env=job_environment(program), stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)


def finish(host, timeout=120):
    """Waits for a started job; the host's completed process."""
    try:
        stdout, stderr = host.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        host.kill()
        stdout, stderr = host.communicate()
        stderr += f"\nrun_profile_job: the host did not end within {timeout} s"
        return subprocess.CompletedProcess(host.args, -1, stdout, stderr)
    return subprocess.CompletedProcess(host.args, host.returncode, stdout, stderr)


def user_errors(stderr):
    """The host's standard error as a user should read it: every line but
    the offscreen platform's notes of the window features it lacks."""
    return "".join(line for line in stderr.splitlines(keepends=True)
                   if line.rstrip("\n") not in OFFSCREEN_WINDOW_NOTES)


def run(cadhost, plugin, program, drawing, out, profiles=True, timeout=120):
    """Runs the job with the Sorvan program of a prepared folder; returns the
    host's completed process."""
    return finish(start(cadhost, plugin, program, drawing, out, profiles), timeout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("cadhost", "plugin", "sorvan", "drawing", "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--work")
    parser.add_argument("--no-profiles", action="store_true")
    options = parser.parse_args()
    work = options.work or tempfile.mkdtemp(prefix="sorvan-job-")
    program = program_folder(options.sorvan, work)
    done = run(options.cadhost, options.plugin, program, options.drawing, options.out,
               not options.no_profiles)
    sys.stdout.write(done.stdout)
    sys.stderr.write(user_errors(done.stderr))
    lines = done.stdout.split()
    return 0 if done.returncode == 0 and lines and lines[-1] == "T" else 1


if __name__ == "__main__":
    sys.exit(main())
