#!/usr/bin/env python3
"""Runs the GoogleTest programs and filters listed in real_x_tests.txt on a
real X server with a window manager: on a 1366x768 screen at scale 1, on a
1920x1080 screen at scale 2 and on a 1920x1080 screen at scale 1, the last
only the lines marked "host" (the modes started from the CAD host). Each
screen is an Xvfb of its own on a free display number, with openbox; each
ends with its run. A program folder kept from screen to screen
(SORVAN_REALX_HOST_FOLDER) carries the placements the forms saved on the
screen before."""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile
import time
from pathlib import Path

# Size, scale, and whether every line runs there (else only the host lines).
SCREENS = [("1366x768", "1", True), ("1920x1080", "2", True), ("1920x1080", "1", False)]


def read_list(path):
    """The lines as (program, filter, host): a line "host PROGRAM FILTER" is
    a run of the modes started from the CAD host."""
    runs = []
    for line in Path(path).read_text().splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            host = line.startswith("host ")
            program, _, gtest_filter = line.removeprefix("host ").partition(" ")
            runs.append((program, gtest_filter.strip() or "*", host))
    return runs


def start_server(size):
    """Starts Xvfb on a display number it picks; returns the process and ':N'."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24", "-dpi", "96",
         "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def wait_for_window_manager(env):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                               capture_output=True, text=True)
        if "window id" in probe.stdout:
            return True
        time.sleep(0.1)
    return False


def stop(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def run_screen(size, scale, runs, bin_dir, host_folder):
    server, display = start_server(size)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=scale,
               QT_ENABLE_HIGHDPI_SCALING="0", SORVAN_REALX_HOST_FOLDER=host_folder)
    env.pop("WAYLAND_DISPLAY", None)
    # The X keyboard library reads its names with strndup from buffers that
    # are not terminated; the strict check of the sanitizer takes that for
    # an overflow.
    options = [o for o in env.get("ASAN_OPTIONS", "").split(":")
               if o and not o.startswith("strict_string_checks")]
    env["ASAN_OPTIONS"] = ":".join(options + ["strict_string_checks=0"])
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failed = []
    try:
        if not wait_for_window_manager(env):
            return ["openbox on " + display]
        for program, gtest_filter, _ in runs:
            command = [str(Path(bin_dir) / program), "--gtest_filter=" + gtest_filter]
            print(f"== {size} scale {scale}: {shlex.join(command)}", flush=True)
            if subprocess.run(command, env=env, cwd=bin_dir).returncode != 0:
                failed.append(f"{program} {gtest_filter} on {size} at scale {scale}")
    finally:
        stop(manager)
        stop(server)
    return failed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--list", default=str(Path(__file__).with_name("real_x_tests.txt")))
    args = parser.parse_args()
    runs = read_list(args.list)
    args.bin_dir = str(Path(args.bin_dir).resolve())
    failed = []
    with tempfile.TemporaryDirectory(prefix="sorvan-realx-") as host_folder:
        for size, scale, every_line in SCREENS:
            screen_runs = [run for run in runs if every_line or run[2]]
            failed += run_screen(size, scale, screen_runs, args.bin_dir, host_folder)
    for failure in failed:
        print("FAILED: " + failure, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
