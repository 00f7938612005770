"""Shows a received message as a mail program would and reports what it showed.

Usage: render_received.py MESSAGE.eml OUTPUT_FOLDER [--chromium PROGRAM]

The HTML part is rendered by headless Chromium with every "cid:" reference pointed at the file of
the message's own part that carries that Content-ID (written to OUTPUT_FOLDER/parts/); nothing
is fetched from the network. Writes OUTPUT_FOLDER/received.html (the page) and
OUTPUT_FOLDER/received.png (the whole page as Chromium draws it), and prints as JSON:
  pictures    every picture the page shows (img elements, background attributes and styles):
              its source, the Content-ID it came from, whether it loaded, its natural width and
              height
  runs        every piece of text as drawn: the text, whether it is bold, its colour, the list
              element (ul or ol) it is an item of, the link it belongs to
  text        the page's text as a reader sees it (innerText)
  links       the href of every link
  height      the height of the page in pixels
  unresolved  the cid: references no part answers
"""
import argparse
import email
import email.policy
import html
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

CID = re.compile(r"cid:([^\"'\s>)]+)")

# Run after the page has loaded: every picture is loaded again on its own and measured, and the
# findings are left in the title, which --dump-dom prints.
CHECK_SCRIPT = """
<script>
window.addEventListener("load", async () => {
  const sources = [];
  for (const image of document.images) sources.push(image.getAttribute("src"));
  for (const element of document.querySelectorAll("[background]"))
    sources.push(element.getAttribute("background"));
  for (const element of document.querySelectorAll("*")) {
    const match = /url\\(["']?([^"')]+)["']?\\)/.exec(getComputedStyle(element).backgroundImage);
    if (match) sources.push(match[1]);
  }
  const measure = (src) => new Promise((resolve) => {
    const probe = new Image();
    probe.onload = () => resolve({src, loaded: probe.naturalWidth > 0,
                                  width: probe.naturalWidth, height: probe.naturalHeight});
    probe.onerror = () => resolve({src, loaded: false, width: 0, height: 0});
    probe.src = new URL(src, document.baseURI).href;
  });
  const pictures = await Promise.all(sources.map(measure));
  for (const [i, image] of [...document.images].entries())
    pictures[i].shown = image.complete && image.naturalWidth > 0;
  const links = [...document.querySelectorAll("a[href]")].map((a) => a.getAttribute("href"));
  const runs = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.textContent.replace(/\\s+/g, " ").trim();
    if (!text || node.parentElement.closest("script")) continue;
    const style = getComputedStyle(node.parentElement);
    const item = node.parentElement.closest("li");
    const link = node.parentElement.closest("a[href]");
    runs.push({text, bold: parseInt(style.fontWeight, 10) >= 600, colour: style.color,
               list: item && item.parentElement ? item.parentElement.localName : "",
               link: link ? link.getAttribute("href") : ""});
  }
  document.title = JSON.stringify({
    pictures, links, runs, text: document.body.innerText,
    height: Math.ceil(document.documentElement.scrollHeight)});
});
</script>
"""

WIDTH = 1000
MAX_HEIGHT = 8000


def chromium_command(program, profile):
    return [program, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
            "--user-data-dir=" + profile, "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-default-apps",
            "--host-resolver-rules=MAP * ~NOTFOUND", "--allow-file-access-from-files"]


def run_chromium(arguments):
    result = subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=120, check=False)
    if result.returncode != 0:
        sys.stderr.write(result.stderr.decode(errors="replace"))
        raise SystemExit("chromium failed with status %d" % result.returncode)
    return result.stdout.decode("utf-8", errors="replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("message")
    parser.add_argument("folder")
    parser.add_argument("--chromium", default="chromium")
    args = parser.parse_args()

    folder = pathlib.Path(args.folder).resolve()
    parts = folder / "parts"
    shutil.rmtree(parts, ignore_errors=True)
    parts.mkdir(parents=True)

    with open(args.message, "rb") as file:
        message = email.message_from_binary_file(file, policy=email.policy.default)
    page = None
    files = {}
    for number, part in enumerate(message.walk()):
        if part.is_multipart():
            continue
        if part.get_content_type() == "text/html" and page is None:
            page = part.get_content()
            continue
        cid = part.get("Content-ID", "").strip()
        if cid.startswith("<") and cid.endswith(">"):
            cid = cid[1:-1]
        if not cid:
            continue
        # The part's own name is not trusted as a path: a number and the extension only.
        suffix = pathlib.Path(part.get_filename() or "").suffix
        if not re.fullmatch(r"\.[A-Za-z0-9]{1,5}", suffix):
            suffix = ""
        target = parts / ("part-%d%s" % (number, suffix))
        target.write_bytes(part.get_payload(decode=True))
        files[cid] = target.as_uri()
    if page is None:
        raise SystemExit("the message has no HTML part")

    unresolved = sorted({cid for cid in CID.findall(page) if cid not in files})
    shown = CID.sub(lambda m: files.get(m.group(1), m.group(0)), page)
    received = folder / "received.html"
    received.write_text(shown, encoding="utf-8")

    with tempfile.TemporaryDirectory() as scratch:
        checked = pathlib.Path(scratch) / "checked.html"
        body_end = shown.lower().rfind("</body>")
        at = body_end if body_end >= 0 else len(shown)
        checked.write_text(shown[:at] + CHECK_SCRIPT + shown[at:], encoding="utf-8")
        dom = run_chromium(chromium_command(args.chromium, os.path.join(scratch, "profile-1")) +
                           ["--virtual-time-budget=10000", "--dump-dom", checked.as_uri()])
        title = re.search(r"<title>(.*?)</title>", dom, re.S)
        if not title or not title.group(1).startswith("{"):
            raise SystemExit("the page did not report what it showed")
        report = json.loads(html.unescape(title.group(1)))

        height = max(200, min(int(report["height"]), MAX_HEIGHT))
        screenshot = folder / "received.png"
        run_chromium(chromium_command(args.chromium, os.path.join(scratch, "profile-2")) +
                     ["--window-size=%d,%d" % (WIDTH, height),
                      "--screenshot=" + str(screenshot), received.as_uri()])
        if not screenshot.is_file():
            raise SystemExit("chromium wrote no screenshot")

    cids = {uri: cid for cid, uri in files.items()}
    for picture in report["pictures"]:
        picture["cid"] = cids.get(picture["src"], "")
    report["unresolved"] = unresolved
    report["screenshot"] = str(screenshot)
    json.dump(report, sys.stdout)


if __name__ == "__main__":
    main()
