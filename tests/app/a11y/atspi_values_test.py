#!/usr/bin/python3
"""What a screen reader reads from the running program over the real AT-SPI bus.

Run inside `dbus-run-session` on an X display:  atspi_values_test.py PROGRAM DEVSIM
The simulator sends counter frames (channel c of frame f carries 10f + c); the port is opened and
closed through the bus ("打开端口" pressed as a screen reader user would), so the displays keep the
last frame's values; the keys go in through xdotool (F11, Alt+X, Alt+D, Alt+O, released as desktop
automation does).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

FRAMES = 40
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def wait_for(pred, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = pred()
        if value:
            return value
        time.sleep(0.1)
    return None


def nodes(acc):
    """Every accessible below acc, read afresh (names change while the program runs)."""
    out = []
    stack = [acc]
    while stack:
        a = stack.pop()
        try:
            a.clear_cache()
            out.append(a)
            stack.extend(a.getChildAtIndex(i) for i in range(a.childCount))
        except Exception:
            pass  # a node that went away while being read
    return out


def named(app, role, pattern):
    rx = re.compile(pattern)
    return [a for a in nodes(app) if a.getRoleName() == role and rx.fullmatch(a.name or "")]


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return ""


def main():
    program, devsim = sys.argv[1], sys.argv[2]
    if not os.environ.get("DISPLAY") or not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("needs an X display and a D-Bus session (dbus-run-session)")
        return 1
    home = tempfile.mkdtemp(prefix="tl-atspi-")
    env = dict(os.environ)
    env.update(
        XDG_CONFIG_HOME=os.path.join(home, "config"),
        XDG_STATE_HOME=os.path.join(home, "state"),
        XDG_RUNTIME_DIR=os.path.join(home, "runtime"),
        HOME=home,
        QT_QPA_PLATFORM="xcb",
        QT_ACCESSIBILITY="1",
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
        ASAN_OPTIONS="detect_leaks=0",
    )
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    desktop = pyatspi.Registry.getDesktop(0)  # starts the accessibility bus before the program looks for it
    sim = subprocess.Popen(
        [devsim, "--waves", "counter", "--channels", "10", "--rate", "200", "--quiet"],
        env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    sim.stdout.readline()
    prog = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app = wait_for(lambda: next((a for a in desktop if a is not None and a.get_process_id() == prog.pid), None))
        if not app:
            print("FAIL the program never appeared on the accessibility bus")
            return 1
        button = wait_for(lambda: named(app, "push button", "打开端口"))
        check(bool(button), 'the port button reads "打开端口"')
        if not button:
            return 1
        button[0].queryAction().doAction(0)
        check(bool(wait_for(lambda: named(app, "label", "端口已开启"))), 'the port panel reads "端口已开启"')
        check(bool(wait_for(lambda: named(app, "label", r"R：(\d{2,})") and
                            int(named(app, "label", r"R：(\d+)")[0].name[2:]) >= FRAMES)), f"the receive panel counts {FRAMES} frames")
        check(bool(named(app, "label", r"FPS：\d+")), 'the frame-rate panel reads "FPS：n"')
        named(app, "push button", "关闭端口")[0].queryAction().doAction(0)
        check(bool(wait_for(lambda: named(app, "label", "端口未开启"))), 'the port panel reads "端口未开启" again')
        time.sleep(0.3)  # the last refresh
        received = int(named(app, "label", r"R：\d+")[0].name[2:])

        values = {}
        for c in range(1, 11):
            found = named(app, "label", rf"CH{c} .*")
            values[c] = found[0].name.split(" ", 1)[1] if found else None
        last = received - 1  # frames count from 0
        for c in (1, 2, 3):
            shown = values[c] if values[c] and re.fullmatch(r"-?\d+\.\d+", values[c]) else None
            check(shown is not None and float(shown) == 10 * last + c,
                  f"CH{c} reads as a label with the last of {received} frames: {values[c]!r}")
        for c in range(4, 11):
            check(values[c] == "off", f"CH{c} reads 'off' (not shown)")

        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(prog.pid)], capture_output=True,
                                text=True).stdout.split()[0]

        def keys(chord):
            # The keys go to the window with the focus (the statistics window takes it when it opens).
            subprocess.run(["xdotool", "windowfocus", window], check=True)
            time.sleep(0.2)
            subprocess.run(["xdotool", "key", "--window", window, chord], check=True)

        keys("F11")  # quick save: the caption tab shows where the file went
        check(bool(wait_for(lambda: named(app, "label", "数据已保存在：.* 目录下"), 10)),
              "the caption notice reads where the data was saved")

        chart = named(app, "chart", ".*")
        keys("alt+x")  # the horizontal band: its edges go into the chart's title line
        lines = wait_for(lambda: [a.name for a in chart[0] if a.getRoleName() == "label"
                                  and not a.name.startswith("CH") and re.search(r"\d", a.name or "")], 10) if chart else None
        check(bool(lines), f"a chart title line reads the band's edges: {lines!r}")

        keys("alt+d")  # the statistics window, recomputed with "刷新"
        refresh = wait_for(lambda: named(app, "push button", "刷新"), 10)
        if refresh:
            refresh[0].queryAction().doAction(0)
        stats = wait_for(lambda: [t for t in (text_of(a) for a in nodes(app) if a.getRoleName() == "text")
                                  if f"Number of values: {received}" in t], 10)
        check(bool(stats), f"the statistics text reads the {received} values of the chosen channel")

        def windows():
            app.clear_cache()
            return {a.name for a in app}

        before = windows()
        keys("alt+o")  # the load dialog, with Alt let go by the automation
        opened = wait_for(lambda: windows() - before, 10)
        check(bool(opened), f"Alt+O from xdotool opens the load dialog: {opened!r}")
    finally:
        prog.kill()
        prog.wait()
        sim.terminate()
        sim.wait()
        shutil.rmtree(home, ignore_errors=True)
    print(f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
