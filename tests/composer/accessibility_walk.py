#!/usr/bin/python3
"""Walks the accessibility tree of one process over the real AT-SPI bus and prints one JSON line
per object: its role, name, description, states and the names of its ancestors."""
import json
import sys
import time

import pyatspi


def find_application(pid, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:  # an application that went away while we asked
                pass
        time.sleep(0.2)
    return None


def walk(node, ancestors, depth, out):
    if depth > 60:
        return
    try:
        states = node.getState()
        record = {
            "role": node.getRoleName(),
            "name": node.name or "",
            "description": node.description or "",
            "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
            "showing": states.contains(pyatspi.STATE_SHOWING),
            "path": ancestors,
        }
    except Exception as error:  # noqa: BLE001 - report, do not hide
        out.append({"error": str(error), "path": ancestors})
        return
    out.append(record)
    label = record["role"] + (":" + record["name"] if record["name"] else "")
    for child in node:
        if child is not None:
            walk(child, ancestors + [label], depth + 1, out)


def main():
    pid = int(sys.argv[1])
    app = find_application(pid, 20)
    if app is None:
        print(json.dumps({"error": "application %d not on the accessibility bus" % pid}))
        return 1
    out = []
    walk(app, [], 0, out)
    for record in out:
        print(json.dumps(record))
    return 0


if __name__ == "__main__":
    sys.exit(main())
