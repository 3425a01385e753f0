#!/usr/bin/env python3
"""Turns measure.exe's lines ("bench run=N prog=P key=value") into the Markdown tables
that scripts/bench prints and docs/performance.md keeps."""
import re
import statistics
import sys
from collections import defaultdict

ST, FLOOR, WEB = "screentint", "floor", "floor-web"
LINE = re.compile(r"^bench run=(\d+) prog=(\S+) (\S+)=(\S+)\s*$")

# figure, key, unit divisor, decimals, has a per-pair ratio
FIGURES = [
    ("Start-up to visible overlay (ms)", "startup_ms", 1, 0, True),
    ("CPU time used until then (ms)", "startup_cpu_ms", 1, 0, True),
    ("Private memory at 5 s (MB)", "private_kb", 1024, 2, True),
    ("Peak private memory (MB)", "peak_private_kb", 1024, 2, True),
    ("Idle CPU per minute, scheduler (ms)", "idle_sched_cpu_ms", 1, 3, True),
    ("Idle CPU per minute, GetProcessTimes (ms)", "idle_cpu_ms", 1, 1, False),
    ("Wake-ups per idle minute", "idle_wakeups", 1, 0, True),
    ("Idle CPU per minute before the media window (ms)", "early_idle_sched_cpu_ms", 1, 3, False),
    ("Wake-ups per minute before the media window", "early_idle_wakeups", 1, 1, False),
    ("Apply latency (ms)", "apply_ms", 1, 0, False),
    ("Executable, x86, stripped (KB)", "size_x86_kb", 1, 0, True),
    ("Executable, x64, stripped (KB)", "size_x64_kb", 1, 0, True),
]


def load(lines):
    data = defaultdict(dict)  # (prog, key) -> {run: value}
    for line in lines:
        m = LINE.match(line)
        if not m:
            continue
        run, prog, key, value = int(m[1]), m[2], m[3], m[4]
        try:
            data[(prog, key)][run] = float(value)
        except ValueError:
            pass  # n/a and notes
    return data


def fmt(v, dec):
    return f"{v:.{dec}f}"


def summary(values, div, dec):
    if not values:
        return "n/a"
    vals = [v / div for v in values]
    med = statistics.median(vals)
    if len(vals) == 1:
        return fmt(med, dec)
    return f"{fmt(med, dec)} ({fmt(min(vals), dec)}–{fmt(max(vals), dec)})"


def ratios(data, key):
    a, b = data.get((ST, key), {}), data.get((FLOOR, key), {})
    out = []
    for run in sorted(set(a) & set(b)):
        out.append("–" if b[run] == 0 else f"{a[run] / b[run]:.2f}")
    return ", ".join(out) if out else "n/a"


def differences(data, key, minuend, subtrahend):
    a, b = data.get((minuend, key), {}), data.get((subtrahend, key), {})
    return [a[r] - b[r] for r in sorted(set(a) & set(b))]


def median_of(data, prog, key):
    vals = list(data.get((prog, key), {}).values())
    return statistics.median(vals) if vals else None


def verdicts(data):
    def met(ok):
        return "met" if ok else "missed"

    rows = []
    st, fl = median_of(data, ST, "startup_ms"), median_of(data, FLOOR, "startup_ms")
    web = median_of(data, WEB, "startup_ms")
    if st is not None and web:
        rows.append(("Start-up at most 1.15 × the floor + browser control's median",
                     f"{st / web:.2f} ×, {met(st / web <= 1.15)}"))
    st_cpu = median_of(data, ST, "startup_cpu_ms")
    web_cpu = median_of(data, WEB, "startup_cpu_ms")
    if st_cpu is not None and web_cpu is not None:
        rows.append(("CPU until then at most 15 ms beyond the floor + browser control's median",
                     f"{st_cpu - web_cpu:+.0f} ms, {met(st_cpu - web_cpu <= 15)}"))
    if st is not None and fl:
        rows.append(("Start-up at most 1.5 × the floor's median",
                     f"{st / fl:.2f} ×, {met(st / fl <= 1.5)}" +
                     (f" (floor + browser alone: {web / fl:.2f} ×)" if web else "")))
    idle = median_of(data, ST, "idle_sched_cpu_ms")
    if idle is not None:
        rows.append(("Idle CPU below 5 ms per minute", f"{idle:.3f} ms, {met(idle < 5)}"))
    wake = median_of(data, ST, "idle_wakeups")
    if wake is not None:
        rows.append(("No wake-ups in the idle minute, all of it after the media window's "
                     "first showing", f"{wake:.0f} per minute, {met(wake == 0)}"))
    own = differences(data, "private_kb", ST, WEB)
    if own:
        extra = statistics.median(own) / 1024
        rows.append(("Private memory at most the floor's + 3 MB, browser's share aside",
                     f"+{extra:.2f} MB over floor + browser, {met(extra <= 3)}"))
    for arch, limit in (("x86", 240), ("x64", 200)):
        size = median_of(data, ST, f"size_{arch}_kb")
        if size is not None:
            rows.append((f"dist/{arch}/ScreenTint.exe at most {limit} KB",
                         f"{size:.0f} KB, {met(size <= limit)}"))
    return rows


def main():
    data = load(sys.stdin if len(sys.argv) < 2 else open(sys.argv[1], encoding="utf-8"))
    runs = sorted(set(r for (p, _), v in data.items() if p == ST for r in v if r > 0))
    out = []
    out.append(f"Runs: {len(runs)} pairs, ScreenTint and floor alternating; "
               "each cell is the median (min–max).\n")
    out.append("| Figure | ScreenTint | Floor | ScreenTint/floor, each pair | Floor + browser control |")
    out.append("|---|---|---|---|---|")
    for title, key, div, dec, ratio in FIGURES:
        cells = [summary(list(data.get((p, key), {}).values()), div, dec) for p in (ST, FLOOR)]
        web = summary(list(data.get((WEB, key), {}).values()), div, dec)
        out.append(f"| {title} | {cells[0]} | {cells[1]} | "
                   f"{ratios(data, key) if ratio else '–'} | {web} |")

    out.append("")
    out.append("| Split, per pair | Start-up (ms) | Start-up CPU (ms) | Private memory at 5 s (MB) |")
    out.append("|---|---|---|---|")
    for title, minuend, subtrahend in (
            ("Browser control's own share: floor + browser − floor", WEB, FLOOR),
            ("ScreenTint beyond floor + browser", ST, WEB)):
        s = differences(data, "startup_ms", minuend, subtrahend)
        c = differences(data, "startup_cpu_ms", minuend, subtrahend)
        m = differences(data, "private_kb", minuend, subtrahend)
        out.append(f"| {title} | {summary(s, 1, 0)} | {summary(c, 1, 0)} | {summary(m, 1024, 2)} |")

    stages = sorted(((statistics.median(v.values()), k.split(".", 1)[1])
                     for (p, k), v in data.items() if p == ST and k.startswith("window_ms.")))
    if stages:
        out.append("")
        out.append("ScreenTint's start-up stages, median time at which each of its top-level "
                   "windows first existed (ms after CreateProcess): " +
                   ", ".join(f"{cls} {ms:.0f}" for ms, cls in stages) +
                   f"; overlay visible {median_of(data, ST, 'startup_ms'):.0f}.")

    rows = verdicts(data)
    if rows:
        out.append("")
        out.append("| Target | Measured |")
        out.append("|---|---|")
        out.extend(f"| {t} | {m} |" for t, m in rows)
    print("\n".join(out))


if __name__ == "__main__":
    main()
