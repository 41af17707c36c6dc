#!/usr/bin/env python3
"""Runs the release benchmarks and the player, and prints each figure beside its goal.

Usage: bench-figures.py BUILD_DIR  (scripts/bench.sh builds BUILD_DIR first)
Benchmarks repeat KESTEL_BENCH_REPETITIONS times (default 5) and count by their median; the
player's runs repeat as often and count by their median too. Windowed CPU needs DISPLAY.
"""
import json
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

REPETITIONS = int(os.environ.get("KESTEL_BENCH_REPETITIONS", "5"))
SOURCE = Path(__file__).resolve().parent.parent
# New Game from the title: decision at frame 450, then the village.
NEW_GAME_INPUT = SOURCE / "tests" / "replay" / "input" / "new-game.txt"
# The windowed figure counts the frames between these two, in the village.
WINDOW_FROM, WINDOW_TO = 500, 1100


def run_benchmark(build, program, name):
    """Median of one benchmark's repetitions, as Google Benchmark's JSON aggregate row."""
    out = subprocess.run(
        [str(build / "bench" / program), f"--benchmark_filter=^{name}$",
         f"--benchmark_repetitions={REPETITIONS}", "--benchmark_report_aggregates_only=true",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    rows = [b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"]
    if not rows:
        sys.exit(f"bench-figures: {program} has no benchmark {name}")
    return rows[0]


def seconds(row, field="cpu_time"):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[row["time_unit"]]
    return row[field] * scale


def run_player(build, args, env=None):
    """Runs the player; answers (wall seconds, CPU seconds, peak RSS in bytes) of that process."""
    command = [str(build / "bin" / "kestel"), "--game", str(build / "games" / "demo"), "--seed", "1"] + args
    start = time.monotonic()
    with subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          env=env) as process:
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.monotonic() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        errors = process.stderr.read().decode(errors="replace")
    if process.returncode != 0:
        sys.exit(f"bench-figures: {' '.join(command)} ended with {process.returncode}: {errors}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024


def process_cpu(pid):
    """CPU seconds a running process has used so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def windowed_share(build, since=WINDOW_FROM, until=WINDOW_TO):
    """A window run into the village: its CPU share of a core between two frames, read from the
    process while it runs, so that start-up and the SoundFont load stay out of it."""
    command = [str(build / "bin" / "kestel"), "--game", str(build / "games" / "demo"), "--seed", "1",
               "--window", "--input", str(NEW_GAME_INPUT), "--progress", "100", "--frames", str(until + 100)]
    marks = {}
    with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True) as process:
        for line in process.stdout:
            frame = int(line.split()[1])
            if frame in (since, until):
                marks[frame] = (process_cpu(process.pid), time.monotonic())
        process.wait()
    if process.returncode != 0 or len(marks) != 2:
        sys.exit(f"bench-figures: {' '.join(command)} ended with {process.returncode}")
    (cpu0, wall0), (cpu1, wall1) = marks[since], marks[until]
    return (cpu1 - cpu0) / (wall1 - wall0)


def figures(build):
    """(name, value text, goal text, met) for every figure."""
    rows = []

    frame = seconds(run_benchmark(build, "bench_world", "BM_DemoFieldFrame"))
    rows.append(("busiest field frame", f"{frame * 1e3:.3f} ms", "<= 0.25 ms", frame <= 0.25e-3))

    blit = seconds(run_benchmark(build, "bench_kit_sheet", "BM_DrawSheet/Opaque"))
    copy = seconds(run_benchmark(build, "bench_kit_sheet", "BM_CopyBoard"))
    ratio = blit / copy
    rows.append(("opaque sheet blit", f"{ratio:.2f} x board copy ({blit * 1e6:.1f} / {copy * 1e6:.1f} us)",
                 "<= 4 x", ratio <= 4))

    parse = run_benchmark(build, "bench_data_parse", "BM_DatabaseParse")["bytes_per_second"] / 1e6
    rows.append(("database parse", f"{parse:.0f} MB/s", ">= 200 MB/s", parse >= 200))

    lines = run_benchmark(build, "bench_interpreter", "BM_TightLoopLines")["items_per_second"] / 1e6
    rows.append(("interpreter", f"{lines:.1f} M lines/s", ">= 20 M lines/s", lines >= 20))

    # The code page of a generated 700-map game: read afresh, and a start the cache answers.
    fresh = seconds(run_benchmark(build, "bench_data_codepage", "BM_DetectFresh"))
    rows.append(("code page, fresh (700 maps)", f"{fresh * 1e3:.1f} ms", "<= 300 ms", fresh <= 0.3))
    cached = seconds(run_benchmark(build, "bench_data_codepage", "BM_DetectCached"))
    rows.append(("code page, cached start", f"{cached * 1e3:.2f} ms", "<= 2 ms", cached <= 2e-3))

    # The whole process, start-up to the end of its first frame (headless: no window, no waits).
    runs = [run_player(build, ["--headless", "--frames", "1"]) for _ in range(REPETITIONS)]
    start = statistics.median(r[0] for r in runs)
    start_cpu = statistics.median(r[1] for r in runs)
    rows.append(("start to first frame", f"{start * 1e3:.1f} ms (CPU {start_cpu * 1e3:.0f} ms)",
                 "<= 50 ms", start <= 0.05))

    # Logos, title, New Game and the village with its walkers and the elder's welcome.
    rss = run_player(build, ["--headless", "--input", str(NEW_GAME_INPUT), "--frames", "3000"])[2]
    rows.append(("peak RSS on the demo", f"{rss / 1e6:.1f} MB", "<= 60 MB", rss <= 60e6))

    if os.environ.get("DISPLAY"):
        shares = [windowed_share(build) for _ in range(max(1, REPETITIONS // 2))]
        share = statistics.median(shares)
        rows.append(("paced windowed CPU", f"{share * 100:.1f} % of a core", "<= 3 %", share <= 0.03))
    else:
        rows.append(("paced windowed CPU", "not measured (no DISPLAY)", "<= 3 %", None))
    return rows


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = Path(sys.argv[1]).resolve()
    load = os.getloadavg()
    rows = figures(build)
    header = ("Figure", "Measured", "Goal", "Meets")
    table = [header] + [(n, v, g, "-" if m is None else ("yes" if m else "NO")) for n, v, g, m in rows]
    widths = [max(len(r[i]) for r in table) for i in range(4)]
    for i, r in enumerate(table):
        print("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
        if i == 0:
            print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    print(f"\nload average before the run: {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}, "
          f"after: {' '.join(f'{x:.2f}' for x in os.getloadavg())}; "
          f"{os.cpu_count()} CPUs; medians of {REPETITIONS} repetitions")


if __name__ == "__main__":
    main()
