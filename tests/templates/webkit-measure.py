#!/usr/bin/python3
"""Shows pages in WebKitGTK (the engine of GNOME's and other Linux mail programs) and reports what
each page's own measuring function (mvMeasure, put into the page by the test) finds.

Usage: webkit-measure.py WIDTH HEIGHT PAGE SHOT [WIDTH HEIGHT PAGE SHOT ...]

Each page is loaded in a window of its own, WIDTH x HEIGHT CSS pixels; once it has loaded, the
whole document is written to SHOT (PNG) and one line "MVMEASURE <json>" goes to standard output,
in the order of the arguments ("MVMEASURE null" when the page could not be measured). Needs an X
display (Xvfb) and gir1.2-webkit2-4.1, python3-gi, python3-gi-cairo.
"""

import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

PAGE_TIMEOUT_SECONDS = 30


class Measurer:
    def __init__(self, jobs):
        self.jobs = jobs
        self.window = None
        self.view = None
        self.timeout = None
        self.result = None

    def start_next(self):
        if self.window is not None:
            self.window.destroy()
            self.window = None
        if not self.jobs:
            Gtk.main_quit()
            return False
        width, height, page, self.shot = self.jobs.pop(0)
        self.result = None
        self.window = Gtk.OffscreenWindow()
        self.window.set_default_size(width, height)
        self.view = WebKit2.WebView()
        self.view.set_size_request(width, height)
        self.window.add(self.view)
        self.window.show_all()
        self.view.connect("load-changed", self.on_load_changed)
        self.view.connect("load-failed", self.on_load_failed)
        self.timeout = GLib.timeout_add_seconds(PAGE_TIMEOUT_SECONDS, self.on_timeout)
        self.view.load_uri(page)
        return False

    def finish(self, result):
        if self.timeout is not None:
            GLib.source_remove(self.timeout)
            self.timeout = None
        print("MVMEASURE " + (result if result else "null"), flush=True)
        GLib.idle_add(self.start_next)

    def on_timeout(self):
        self.timeout = None
        self.finish(None)
        return False

    def on_load_failed(self, view, event, uri, error):
        self.finish(None)
        return True

    def on_load_changed(self, view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            view.evaluate_javascript("mvMeasure()", -1, None, None, None, self.on_measured)

    def on_measured(self, view, result):
        try:
            value = view.evaluate_javascript_finish(result)
            self.result = value.to_string() if value.is_string() else None
        except GLib.Error:
            self.result = None
        view.get_snapshot(
            WebKit2.SnapshotRegion.FULL_DOCUMENT,
            WebKit2.SnapshotOptions.NONE,
            None,
            self.on_snapshot,
        )

    def on_snapshot(self, view, result):
        try:
            view.get_snapshot_finish(result).write_to_png(self.shot)
        except GLib.Error:
            pass
        self.finish(self.result)


def main(arguments):
    if len(arguments) == 0 or len(arguments) % 4 != 0:
        sys.stderr.write(__doc__)
        return 2
    jobs = []
    for i in range(0, len(arguments), 4):
        jobs.append((int(arguments[i]), int(arguments[i + 1]), arguments[i + 2], arguments[i + 3]))
    measurer = Measurer(jobs)
    GLib.idle_add(measurer.start_next)
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
