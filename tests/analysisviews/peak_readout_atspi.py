"""The spectrum window's peak readout as a screen reader finds it on the AT-SPI bus.

Run inside a private session bus (dbus-run-session) on a display: starts the probe program given as
the first argument, looks for the label named "Peak readout" and checks what it says."""
import subprocess
import sys
import time

import pyatspi


def find_readout(acc):
    try:
        if acc.name == "Peak readout":
            return acc
        children = [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:  # an object that went away while we walked
        return None
    for child in children:
        if child is not None:
            found = find_readout(child)
            if found is not None:
                return found
    return None


def main():
    probe = subprocess.Popen([sys.argv[1], "60000"])
    try:
        deadline = time.time() + 40
        while time.time() < deadline:
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                readout = find_readout(app) if app is not None else None
                if readout is None:
                    continue
                text = readout.description
                print("peak readout:", readout.getRoleName(), "|", text)
                ok = readout.getRoleName() == "label" and "50.0" in text and "120.0" in text and "Hz" in text
                return 0 if ok else 1
            time.sleep(0.5)
        print("no accessible named 'Peak readout' appeared")
        return 1
    finally:
        probe.terminate()
        probe.wait(10)


if __name__ == "__main__":
    sys.exit(main())
