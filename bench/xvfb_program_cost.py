#!/usr/bin/env python3
"""Whole-program cost under a real X server (Xvfb, the xcb platform, Mesa's software OpenGL).

Starts a private Xvfb, then for each build in turn the simulator (1,000 ten-channel frames/s by
default) and the program with every channel shown (the channel mask in its settings), opens the port
with a click on "打开端口", optionally opens the cube ("菜单" > "扩展功能" > "3D立方体"), and reads
/proc over the measuring window: CPU % of one core, threads, llvmpipe threads and their CPU share, RSS.
Builds run one after another (one running copy at a time), rounds interleave them. The view
"offscreen" runs the same feed into bench_live's main window on the offscreen platform instead (no X
server; the build's bench/bench_live, every channel shown), measured the same way.

    python3 bench/xvfb_program_cost.py --build main=/path/build/release --build old=/other/build/release@496 \
        [--seconds 30] [--rounds 1] [--views none,offscreen,cube] [--shown N] [--shots DIR] [--perf DIR]

A build directory holds app/tracelynx and tools/devsim/tracelynx-devsim. Each run gets its own
settings, state and runtime folders, so the program starts from its defaults.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")

# The settings a first run writes, reduced to the channel mask (channels 1..N shown; 1023: all ten).
SETTINGS = (
    "[%7BBDED78D7-F6DA-6067-1973-1D9C76A2F2BC%7D]\n"
    "%7B1EB6E5DE-4129-4F5C-DF26-30F579842184%7D\\D7AC265A-A874-0C7A-29FC-18898A6BBF25={mask}\n"
)


def start_xvfb():
    r, w = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(w), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
        pass_fds=(w,),
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    os.close(w)
    with os.fdopen(r) as f:
        display = f.readline().strip()
    if not display:
        raise SystemExit("Xvfb did not start")
    return proc, ":" + display


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.split()


def wait_for(pred, timeout, step=0.1):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = pred()
        if value:
            return value
        time.sleep(step)
    return None


def cpu_ticks(path):
    # Fields after the command name (which may hold spaces): utime is 14th, stime 15th overall.
    with open(path) as f:
        rest = f.read().rsplit(")", 1)[1].split()
    return int(rest[11]) + int(rest[12])


def threads(pid):
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            out[tid] = (name, cpu_ticks(f"/proc/{pid}/task/{tid}/stat"))
        except OSError:
            pass
    return out


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def port_open(pid, port):
    real = os.path.realpath(port)
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            if os.readlink(f"/proc/{pid}/fd/{fd}") == real:
                return True
        except OSError:
            pass
    return False


def sample(pid, args, name):
    """CPU, threads and RSS of process pid over args.seconds (with a perf profile when asked)."""
    before, t0 = threads(pid), time.monotonic()
    total0 = cpu_ticks(f"/proc/{pid}/stat")
    profiler = None
    if args.perf:
        profiler = subprocess.Popen(
            ["perf", "record", "-q", "--call-graph", "dwarf,16384", "-F", "1000", "-o",
             os.path.join(args.perf, f"{name}.data"), "-p", str(pid)],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
    time.sleep(args.seconds)
    after, t1 = threads(pid), time.monotonic()
    total1 = cpu_ticks(f"/proc/{pid}/stat")
    if profiler:
        profiler.send_signal(2)
        profiler.wait(60)
    rss = rss_mib(pid)
    elapsed = t1 - t0
    gl = [tid for tid, (name, _) in after.items() if name.startswith("llvmpipe")]
    gl_ticks = sum(after[t][1] - before.get(t, (None, 0))[1] for t in gl)
    by_name = {}
    for tid, (name, ticks) in after.items():
        by_name[name] = by_name.get(name, 0) + ticks - before.get(tid, (None, 0))[1]
    return {
        "cpu": 100.0 * (total1 - total0) / TICKS / elapsed,
        "threads": len(after),
        "gl_threads": len(gl),
        "gl_cpu_s": gl_ticks / TICKS,
        "cpu_s": (total1 - total0) / TICKS,
        "rss": rss,
        "by_thread": {n: t / TICKS for n, t in sorted(by_name.items(), key=lambda kv: -kv[1])},
    }


def measure_offscreen(build, args, label):
    """The same feed into bench_live's main window on the offscreen platform (no X server, no OpenGL)."""
    bench = os.path.join(build, "bench", "bench_live")
    home = tempfile.mkdtemp(prefix="tl-offscreen-")
    env = dict(os.environ)
    for key in ("DISPLAY", "QT_XCB_GL_INTEGRATION", "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
        env.pop(key, None)
    env.update(QT_QPA_PLATFORM="offscreen", HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    seconds = args.warmup + args.seconds + 3
    program = subprocess.Popen(
        [bench, "--rate", str(args.rate), "--silence-us", "500", "--seconds", f"{seconds:.0f}", "--shown", str(args.shown)],
        env=env,
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
    )
    try:
        if not wait_for(lambda: any(n == "serial-reader" for n, _ in threads(program.pid).values()), 20):
            raise RuntimeError("the port did not open")
        time.sleep(args.warmup)
        r = sample(program.pid, args, f"{label}-offscreen")
        out = program.communicate(timeout=seconds + 30)[0]
        r["port"] = "lost 0" in out
        if not r["port"]:
            print(out, file=sys.stderr)
        return r
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        shutil.rmtree(home, ignore_errors=True)


def measure(build, view, args, display, shots, label, open_x):
    app = os.path.join(build, "app", "tracelynx")
    sim = os.path.join(build, "tools", "devsim", "tracelynx-devsim")
    home = tempfile.mkdtemp(prefix="tl-xvfb-")
    env = dict(os.environ)
    for key in ("QT_QPA_PLATFORM", "QT_XCB_GL_INTEGRATION", "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
        env.pop(key, None)
    env.update(
        DISPLAY=display,
        QT_QPA_PLATFORM="xcb",
        XDG_CONFIG_HOME=os.path.join(home, "config"),
        XDG_STATE_HOME=os.path.join(home, "state"),
        XDG_RUNTIME_DIR=os.path.join(home, "runtime"),
        HOME=home,
    )
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    os.makedirs(os.path.join(env["XDG_CONFIG_HOME"], "Tracelynx"))
    with open(os.path.join(env["XDG_CONFIG_HOME"], "Tracelynx", "tracelynx.ini"), "w") as f:
        f.write(SETTINGS.format(mask=(1 << args.shown) - 1))
    simulator = subprocess.Popen(
        [sim, "--channels", "10", "--rate", str(args.rate), "--silence-us", "500", "--quiet"],
        env=env,
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
    )
    port = simulator.stdout.readline().strip()
    program = subprocess.Popen([app], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pid = program.pid
    try:
        window = wait_for(lambda: xdotool(env, "search", "--onlyvisible", "--pid", str(pid)), 20)
        if not window:
            raise RuntimeError("no main window")
        window = window[0]
        time.sleep(1.0)
        geometry = xdotool(env, "getwindowgeometry", "--shell", window)
        width, height = (int(kv.split("=")[1]) for kv in geometry if kv.startswith(("WIDTH", "HEIGHT")))
        # "打开端口" sits in the status bar, 12 px above the bottom, open_x px from the left edge (496 until
        # the format box came before it, 566 since).
        xdotool(env, "mousemove", "--window", window, str(open_x), str(height - 12), "click", "1")
        if not wait_for(lambda: port_open(pid, port), 5):
            raise RuntimeError("the port did not open")
        if view == "cube":
            xdotool(env, "mousemove", "--window", window, str(width - 120), "14", "click", "1")
            time.sleep(0.5)
            xdotool(env, "key", "Down", "Down", "Down", "Right")
            time.sleep(0.3)
            xdotool(env, "key", "Return")
            if not wait_for(lambda: xdotool(env, "search", "--onlyvisible", "--name", "3D 立方体"), 5):
                if shots:
                    subprocess.run(["import", "-window", "root", os.path.join(shots, f"{label}-failed.png")], env=env)
                raise RuntimeError("the cube did not open (no such view in this build?)")
        time.sleep(args.warmup)
        r = sample(pid, args, f"{label}-{view}")
        if shots:
            subprocess.run(["import", "-window", "root", os.path.join(shots, f"{label}-{view}.png")], env=env)
        r["port"] = port_open(pid, port)
        return r
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
        simulator.terminate()
        simulator.communicate(timeout=10)
        shutil.rmtree(home, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", action="append", required=True,
                   help="LABEL=BUILD_DIR[@X] (repeatable); X: where to click \"打开端口\" (default 566)")
    p.add_argument("--seconds", type=float, default=30.0)
    p.add_argument("--warmup", type=float, default=3.0)
    p.add_argument("--rounds", type=int, default=1)
    p.add_argument("--rate", type=int, default=1000)
    p.add_argument("--views", default="none,cube")
    p.add_argument("--shown", type=int, default=10, choices=range(0, 11), help="channels 1..N shown (default all ten)")
    p.add_argument("--shots", help="folder for a screenshot at the end of each run")
    p.add_argument("--perf", help="folder for a perf profile of the measuring window of each run (skews the CPU)")
    args = p.parse_args()
    builds = []
    for b in args.build:
        label, rest = b.split("=", 1)
        build, _, x = rest.partition("@")
        builds.append((label, build, int(x) if x else 566))
    views = args.views.split(",")
    xvfb, display = start_xvfb()
    rows = []
    try:
        for rnd in range(1, args.rounds + 1):
            for view in views:
                for label, build, open_x in builds:
                    try:
                        if view == "offscreen":
                            r = measure_offscreen(build, args, label)
                        else:
                            r = measure(build, view, args, display, args.shots, label, open_x)
                    except RuntimeError as e:
                        print(f"{label} {view} round {rnd}: {e}", file=sys.stderr)
                        continue
                    rows.append((label, view, rnd, r))
                    print(
                        f"{label} view={view} round={rnd}: {r['cpu']:.1f} % of a core, {r['threads']} threads, "
                        f"{r['gl_threads']} llvmpipe ({r['gl_cpu_s']:.1f} of {r['cpu_s']:.1f} CPU-s), "
                        f"RSS {r['rss']:.0f} MiB{'' if r['port'] else ', PORT CLOSED OR FRAMES LOST'}",
                        file=sys.stderr,
                        flush=True,
                    )
                    busiest = ", ".join(f"{n} {s:.2f}" for n, s in list(r["by_thread"].items())[:4])
                    print(f"    CPU-s by thread: {busiest}", file=sys.stderr, flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(f"| build | view | round | CPU % of one core | window thread CPU-s | serial reader CPU-s | threads | "
          f"llvmpipe threads | llvmpipe CPU-s / total ({args.seconds:.0f} s) | RSS MiB |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for label, view, rnd, r in rows:
        window = r["by_thread"].get("tracelynx", r["by_thread"].get("bench_live", 0.0))
        reader = r["by_thread"].get("serial-reader", 0.0)
        print(f"| {label} | {view} | {rnd} | {r['cpu']:.1f} | {window:.2f} | {reader:.2f} | {r['threads']} | "
              f"{r['gl_threads']} | {r['gl_cpu_s']:.1f} / {r['cpu_s']:.1f} | {r['rss']:.0f} |")

if __name__ == "__main__":
    main()
