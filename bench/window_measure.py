#!/usr/bin/env python3
"""Measures the game's window face on a virtual X display: time to the first presented frame
(cold and warm sprite cache), peak resident memory, and the CPU an idle window uses.

    bench/window_measure.py start [--runs N] [--cores 0,1] [--game PATH]
    bench/window_measure.py memory [--seconds S]
    bench/window_measure.py idle [--seconds 20] [--settle 3]

`start` runs the game N times with an empty cache (cold: every sprite is painted) and N times
with the cache the first run left (warm), each closing itself after its first frame, and prints
the minimum and the median of each. The game stamps its first present on the monotonic clock
(SG_STAMP_FIRST_PRESENT); the time counts from just before the program is started.
`--cores 0,1` runs the game under `taskset -c 0,1`, as a two-core machine would. Beside the
wall time it prints the processor time the game had used by then (all its threads, and its
main thread alone), which a busy machine disturbs far less.

`memory` starts the game with a warm cache, lets it run S seconds in the game room and prints
its peak resident memory (VmHWM of /proc/PID/status).

`idle` starts the game with a warm cache, leaves it alone for `--settle` seconds, then reads
the process's CPU time from /proc/PID/stat over `--seconds` and prints it as a share of one core.

Every run uses a fresh data folder and a cache folder of its own (never the user's). Use a
release build: cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release.
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_GAME = os.path.join(HERE, "..", "build", "rel", "scratch_game")
STAMP = re.compile(r"first frame presented at monotonic (\d+) ns(?:, processor ([\d.]+) ms, this thread ([\d.]+) ms)?")


class Display:
    """One Xvfb for all the runs of a measurement, of a portrait screen like the tests use."""

    def __enter__(self):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "800x1400x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.name = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


def game_env(display, cache):
    env = dict(os.environ)
    env.update({"DISPLAY": display.name, "SDL_AUDIODRIVER": "dummy", "XDG_CACHE_HOME": cache,
                "SG_STAMP_FIRST_PRESENT": "1"})
    return env


def command(args, extra):
    cmd = []
    if args.cores:
        cmd += ["taskset", "-c", args.cores]
    return cmd + [args.game] + extra


def first_present_ms(args, display, cache, data):
    env = game_env(display, cache)
    start = time.monotonic_ns()
    run = subprocess.run(command(args, ["--data-dir", data, "--quit-after-frames", "1"]), env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
    match = STAMP.search(run.stdout)
    if run.returncode != 0 or not match:
        raise RuntimeError("the game did not present a frame:\n" + run.stdout)
    cpu = (float(match.group(2)), float(match.group(3))) if match.group(2) else (0.0, 0.0)
    return (int(match.group(1)) - start) / 1e6, cpu


def summary(name, runs):
    values = [wall for wall, _ in runs]
    process = [cpu[0] for _, cpu in runs]
    main = [cpu[1] for _, cpu in runs]
    return "%s: min %.1f ms, median %.1f ms (%s); processor time min %.1f / median %.1f ms, of it the main thread min %.1f / median %.1f ms" % (
        name, min(values), statistics.median(values), ", ".join("%.1f" % v for v in values),
        min(process), statistics.median(process), min(main), statistics.median(main))


def measure_start(args):
    work = tempfile.mkdtemp(prefix="sg-start-")
    try:
        cache = os.path.join(work, "cache")
        with Display() as display:
            cold, warm = [], []
            for i in range(args.runs):
                shutil.rmtree(cache, ignore_errors=True)
                cold.append(first_present_ms(args, display, cache, os.path.join(work, "cold%d" % i)))
            for i in range(args.runs):
                warm.append(first_present_ms(args, display, cache, os.path.join(work, "warm%d" % i)))
        where = "taskset -c " + args.cores if args.cores else "all cores"
        print("first present, %s, load average %s" % (where, " ".join("%.1f" % v for v in os.getloadavg())))
        print(summary("  cold", cold))
        print(summary("  warm", warm))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def start_window(args, display, work):
    cache = os.path.join(work, "cache")
    # A first run fills the cache, so what follows is the start a player sees every day.
    subprocess.run([args.game, "--data-dir", os.path.join(work, "warmup"), "--quit-after-frames", "1"],
                   env=game_env(display, cache), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    return subprocess.Popen(command(args, ["--data-dir", os.path.join(work, "data")]), env=game_env(display, cache),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def status_kb(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def stop(proc):
    proc.send_signal(signal.SIGTERM)  # SDL turns it into the window being closed
    try:
        proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def measure_memory(args):
    work = tempfile.mkdtemp(prefix="sg-memory-")
    try:
        with Display() as display:
            proc = start_window(args, display, work)
            time.sleep(args.seconds)
            peak, now = status_kb(proc.pid, "VmHWM"), status_kb(proc.pid, "VmRSS")
            stop(proc)
        print("peak resident memory %.1f MB (resident now %.1f MB), load average %s" % (
            peak / 1024.0, now / 1024.0, " ".join("%.1f" % v for v in os.getloadavg())))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def measure_idle(args):
    work = tempfile.mkdtemp(prefix="sg-idle-")
    try:
        with Display() as display:
            proc = start_window(args, display, work)
            time.sleep(args.settle)
            before, t0 = cpu_ticks(proc.pid), time.monotonic()
            time.sleep(args.seconds)
            after, t1 = cpu_ticks(proc.pid), time.monotonic()
            stop(proc)
        share = (after - before) / os.sysconf("SC_CLK_TCK") / (t1 - t0)
        print("idle window: %.1f %% of a core over %.1f s, load average %s" % (
            share * 100.0, t1 - t0, " ".join("%.1f" % v for v in os.getloadavg())))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["start", "memory", "idle"])
    parser.add_argument("--game", default=DEFAULT_GAME)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cores", default="")
    parser.add_argument("--seconds", type=float, default=None)
    parser.add_argument("--settle", type=float, default=3.0)
    args = parser.parse_args()
    args.game = os.path.abspath(args.game)
    if args.what == "start":
        measure_start(args)
    elif args.what == "memory":
        args.seconds = 5.0 if args.seconds is None else args.seconds
        measure_memory(args)
    else:
        args.seconds = 20.0 if args.seconds is None else args.seconds
        measure_idle(args)


if __name__ == "__main__":
    sys.exit(main())
