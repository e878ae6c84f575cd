#!/usr/bin/env python3
"""Runs every benchmark of a Release build and prints one table of the figures with their targets (the window
figures from bench/idle_cpu, the Socket.IO ratios from bench/socketio_rtt included) and the load average, then the
threads seen in a window and the Socket.IO side-by-side table. Started by scripts/bench; benchmarks print figures
and never fail a build.

usage: report.py BUILD_DIR [--quick]
"""
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(args, timeout=900, env=None):
    try:
        done = subprocess.run(args, cwd=ROOT, capture_output=True, text=True, timeout=timeout, env=env)
        return done.stdout, done.stderr
    except (OSError, subprocess.TimeoutExpired) as error:
        return "", str(error)


def google_benchmark(binary, extra=()):
    """Google Benchmark results by name (times in the unit each benchmark reports)."""
    out, err = run([binary, "--benchmark_format=json"] + list(extra))
    try:
        return {b["name"]: b for b in json.loads(out)["benchmarks"]}
    except (ValueError, KeyError):
        sys.stderr.write(f"bench: {os.path.basename(binary)} gave no figures\n{err[-2000:]}\n")
        return {}


def ms(result):
    if not result:
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[result.get("time_unit", "ns")]
    return result["cpu_time"] * scale


def find(results, prefix):
    for name, value in results.items():
        if name.startswith(prefix):
            return value
    return None


def startup_rows(binary):
    """The median column of the start-up benchmark's own table, by row label."""
    out, err = run([binary], timeout=1200)
    rows = {}
    for line in out.splitlines():
        m = re.match(r"^(.+?)\s{2,}([0-9.]+)(ms|MB)\s", line)
        if m:
            rows[m.group(1).strip()] = float(m.group(2))
    if not rows:
        sys.stderr.write(f"bench: the start-up benchmark gave no figures\n{err[-2000:]}\n")
    return rows


def start_server():
    state = tempfile.mkdtemp(prefix="zt-bench-server-")
    out, err = run(["bash", "scripts/devserver", state, "--fixed-otp", "123456"], timeout=60)
    url = out.strip().splitlines()[-1] if out.strip() else ""
    return state, url


def stop_server(state):
    try:
        with open(os.path.join(state, "devserver.pid")) as f:
            os.kill(int(f.read().strip()), 15)
    except (OSError, ValueError):
        pass


def main():
    build = os.path.abspath(sys.argv[1])
    quick = "--quick" in sys.argv
    b = lambda *parts: os.path.join(build, "bench", *parts)
    rows = []  # (figure, value, unit, target text, met)

    def add(figure, value, unit, target=None, better="lower"):
        sign = "<" if better == "lower" else ">="
        goal = f"{sign} {target:.3g} {unit}".strip() if target is not None else ""
        if value is None:
            rows.append((figure, "n/a", "", goal, ""))
            return
        if unit == "ms" and value < 1 and target is None:
            value, unit = value * 1000, "us"
        met = ""
        if target is not None:
            met = "yes" if (value < target if better == "lower" else value >= target) else "NO"
        rows.append((figure, f"{value:.3g}" if value < 100 else f"{value:.0f}", unit, goal, met))

    ludo = google_benchmark(b("ludo_table", "zt_ludo_table_bench"))
    add("Ludo frame, 540x960 software renderer, drawn only", ms(find(ludo, "BM_FourPlayerTableFrameSoftwareRendererNoReadback")), "ms", 0.8)
    add("Ludo frame, 540x960 software renderer, drawn and read back", ms(find(ludo, "BM_FourPlayerTableFrameSoftwareRenderer/") or ludo.get("BM_FourPlayerTableFrameSoftwareRenderer")), "ms")
    add("Ludo frame logic, headless (rules, tweens, change scan)", ms(find(ludo, "BM_FourPlayerTableFrameHeadless")), "ms")
    rummy = google_benchmark(b("rummy_table", "bench_rummy_table"))
    add("Rummy frame while dealing, 1920x1080 software renderer, drawn only", ms(find(rummy, "BM_TableFrameWhileDealingDrawnOnly")), "ms", 5)
    add("Rummy frame while dealing, 1920x1080 software renderer, drawn and read back", ms(find(rummy, "BM_TableFrameWhileDealingDrawn/")), "ms")
    add("Rummy frame logic while dealing, headless", ms(find(rummy, "BM_TableFrameWhileDealing/") or rummy.get("BM_TableFrameWhileDealing")), "ms")
    hands = google_benchmark(b("rummy_hands", "bench_rummy_hands"))
    for name, result in sorted(hands.items()):
        add(f"Rummy hand analysis {name.replace('BM_', '')}", ms(result), "ms")
    jsonr = google_benchmark(b("json_read", "bench_json_read"))
    for name, result in sorted(jsonr.items()):
        add(f"JSON reader {name.replace('BM_', '')}", ms(result), "ms")

    socketio = ""
    threads_seen = []
    if not quick:
        start = startup_rows(b("startup", "zt_bench_startup"))
        get = lambda prefix: next((v for k, v in start.items() if k.startswith(prefix)), None)
        add("first frame drawn and saved (start to exit)", get("first frame drawn"), "ms", 40)
        add("first frame, nothing drawn (start to exit)", get("first frame, nothing drawn"), "ms")
        add("main menu from a stored token, headless", get("to the main menu"), "ms", 100)
        add("login scene, no stored token, headless", get("to the login scene"), "ms")
        add("peak memory, main menu, drawing", get("peak memory, 3 s on the main menu, drawing"), "MB", 36)
        add("peak memory, login scene, drawing", get("peak memory, 3 s on the login scene"), "MB")
        add("peak memory, main menu, headless", get("peak memory, 3 s on the main menu, headless"), "MB")
        add("home page with its contest counts, stored token, headless", get("to the home page"), "ms")

        # In a window: CPU share, wakeups a second, threads and resident memory per view. The login view blinks
        # its caret (at most its own blinks); nothing moves on the main menu; a Ludo game is drawn as it plays.
        targets = {"login view": (0.5, 5, None), "main menu": (0.2, 1, 60), "Ludo game": (25, None, None)}
        state, url = start_server()
        figures = {}
        if url:
            out, err = run([sys.executable, os.path.join(ROOT, "bench", "idle_cpu", "idle_cpu.py"),
                            os.path.join(build, "src", "app", "zentaro"), url], timeout=400)
            for line in out.splitlines():
                try:
                    item = json.loads(line)
                    figures[item["view"]] = item
                except (ValueError, KeyError):
                    pass
            if not figures:
                sys.stderr.write(f"bench: the window figures are missing\n{err[-2000:]}\n")
            stop_server(state)
        for view, (cpu, wakeups, rss) in targets.items():
            item = figures.get(view, {})
            ok = "cpu_percent" in item
            add(f"window, {view}: CPU share", item.get("cpu_percent") if ok else None, "% core", cpu)
            add(f"window, {view}: wakeups a second (all threads)", item.get("wakeups_per_s") if ok else None, "/s",
                wakeups + 0.001 if wakeups is not None else None)
            add(f"window, {view}: threads", item.get("threads") if ok else None, "")
            add(f"window, {view}: resident memory", item.get("rss_mb") if ok else None, "MB", rss)
            if ok:
                threads_seen.append(f"{view}: " + ", ".join(item.get("thread_names", [])))

        out, err = run([b("socketio_rtt", "zt_bench_socketio_rtt")], timeout=600)
        socketio = out.strip() or "Socket.IO side by side: n/a\n" + err[-1000:]
        ratios = next((l for l in socketio.splitlines() if l.startswith("ratio")), "")
        values = re.findall(r"([0-9.]+)x", ratios)
        figures = [float(v) for v in values] if len(values) == 4 else [None] * 4
        add("Socket.IO events a second, 4 connections, ours / official", figures[2], "x", 1.2, better="higher")
        add("Socket.IO median round trip, official / ours", figures[0], "x", 2.5, better="higher")
        add("Socket.IO CPU per 10,000 events, 4 connections, official / ours", figures[3], "x", 3, better="higher")
        # One connection to one server process: the server's own pace bounds both clients (printed for the record).
        single = next((l for l in socketio.splitlines() if l.startswith("1 connection, ours")), "")
        values = re.findall(r"([0-9.]+)x", single)
        one = [float(v) for v in values] if len(values) == 2 else [None] * 2
        add("Socket.IO events a second, 1 connection, ours / official", one[0], "x")
        add("Socket.IO CPU per 10,000 events, 1 connection, official / ours", one[1], "x")

    width = max(len(r[0]) for r in rows)
    with open("/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    print(f"load average at the end: {load} ({os.cpu_count()} cores)")
    print(f"{'figure':<{width}}  {'measured':>10} {'unit':<7} {'target':<14} met")
    print("-" * (width + 38))
    for figure, value, unit, target, met in rows:
        print(f"{figure:<{width}}  {value:>10} {unit:<7} {target:<14} {met}")

    if threads_seen:
        print()
        print("threads in a window:")
        for line in threads_seen:
            print("  " + line)
    if socketio:
        print()
        print(socketio)


if __name__ == "__main__":
    main()
