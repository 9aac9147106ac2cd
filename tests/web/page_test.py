"""The web app in a real browser: a new visitor sees the terms and accepts them, the gallery opens
a drawing, three taps colour the page where they land and start the music, share downloads the
picture as a JPEG, two fingers zoom and a reload finds the colours kept (the data directory lives
in IndexedDB) and shows the gallery; the first paints of both visits are timed. ?demo runs the
app's tour in the page. With the local services beside the page (TESSERY_SERVICES names their
program), typed words become a new page to colour.

    [TESSERY_SERVICES=build/release/bin/tessery-services] /usr/bin/python3 tests/web/page_test.py [build/web]
"""
import base64
import functools
import http.server
import importlib.machinery
import importlib.util
import json
import os
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SITE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web"))
SERVICES = os.environ.get("TESSERY_SERVICES")


def load_web_serve():
    """scripts/web-serve, whose handler serves the page and the settings that point it at the services."""
    path = os.path.join(ROOT, "scripts", "web-serve")
    loader = importlib.machinery.SourceFileLoader("web_serve", path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("web_serve", loader))
    loader.exec_module(module)
    return module


web_serve = load_web_serve()


def read_png(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG as Chromium writes them."""
    with open(path, "rb") as f:
        data = f.read()
    pos, chunks, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "an 8-bit RGB(A) PNG"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            chunks += body
        pos += 12 + length
    raw, stride, rows, previous = zlib.decompress(chunks), width * channels, [], bytearray(width * channels)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def is_paper(rgb):
    return min(rgb) > 235


def is_accent(rgb):
    """The accent colour of the app's main buttons ("Accept and start")."""
    return abs(rgb[0] - 226) < 24 and abs(rgb[1] - 114) < 24 and abs(rgb[2] - 91) < 24


def jpeg_size(data):
    """(width, height) from a baseline or progressive JPEG's frame header; None when not a JPEG."""
    if data[:2] != b"\xff\xd8" or data[-2:] != b"\xff\xd9":
        return None
    pos = 2
    while pos + 9 < len(data):
        if data[pos] != 0xFF:
            return None
        marker, length = data[pos + 1], struct.unpack(">H", data[pos + 2:pos + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack(">HH", data[pos + 5:pos + 9])
            return width, height
        pos += 2 + length
    return None


class PageTest(unittest.TestCase):
    """Each test is a new visitor: a browser with a profile (and IndexedDB) of its own."""

    @classmethod
    def setUpClass(cls):
        # No services unless a test starts them: the page runs offline.
        web_serve.PageHandler.settings = {}
        handler = functools.partial(web_serve.PageHandler, directory=SITE)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/"

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="tessery-page-")
        self.browser = Browser()
        self.addCleanup(self.browser.close)

    def shot(self, name):
        path = os.path.join(self.scratch, name + ".png")
        self.browser.screenshot(path)
        return read_png(path)

    def settled(self, name, seconds=60):
        """The screen once two shots a second apart agree (splashes and fades over)."""
        deadline, last = time.time() + seconds, None
        while time.time() < deadline:
            time.sleep(1)
            current = self.shot(name)
            if last and current[2] == last[2]:
                return current
            last = current
        self.fail(f"the screen kept changing for {seconds} s; console:\n" + "\n".join(self.browser.console[-30:]))

    def started(self):
        self.browser.wait_for("typeof Module !== \"undefined\" && Module.calledRun === true")

    def accept_terms(self):
        """Taps "Accept and start" on the terms, which a new data directory shows first."""
        width, height, rows = self.settled("terms")
        accent = [(x, y) for y in range(height // 2, height, 4) for x in range(0, width, 4) if is_accent(rows[y][x])]
        self.assertGreater(len(accent), 100, "the terms show their accept button")
        self.browser.click(sum(x for x, _ in accent) / len(accent), sum(y for _, y in accent) / len(accent))
        return rows

    def open_first_drawing(self, gallery):
        width, height, _ = gallery
        # The first thumbnail sits in the gallery's first row, left column.
        self.browser.click(width * 0.29, height * 0.34)
        painting = self.settled("painting")
        self.assertTrue(painting[2] != gallery[2], "tapping a thumbnail opens its drawing")  # no pixels printed
        return painting

    def paper_points(self, shot):
        """Paper points well apart, away from the screen's edges where the buttons are."""
        width, height, rows = shot
        points = []
        for y in range(int(height * 0.3), int(height * 0.7), 23):
            for x in range(int(width * 0.15), int(width * 0.85), 23):
                near = any(abs(x - px) < 70 and abs(y - py) < 70 for px, py in points)
                if not near and all(is_paper(rows[y + dy][x + dx]) for dx in (-3, 0, 3) for dy in (-3, 0, 3)):
                    points.append((x, y))
        return points

    def first_paint(self, since, seconds=60):
        """Seconds from `since` to the first shot whose top (a screen's title) is the one the
        screen settles on."""
        width, height = self.browser.evaluate("[innerWidth, innerHeight]")
        clip = (0, 0, width, int(height * TOP))
        shots = []
        while time.time() - since < seconds:
            shots.append((time.time(), self.browser.screenshot_data(clip)))
            settled = [data for _, data in shots if _ > shots[-1][0] - 2]
            if shots[-1][0] - shots[0][0] > 2 and len(set(settled)) == 1:
                first, data = next((t, data) for t, data in shots if data == shots[-1][1])
                with open(os.path.join(self.scratch, f"first-paint-{len(os.listdir(self.scratch))}.png"), "wb") as f:
                    f.write(base64.b64decode(data))
                return first - since
        self.fail(f"the screen did not settle within {seconds} s")

    def test_terms_taps_share_zoom_and_reload(self):
        downloads = os.path.join(self.scratch, "downloads")
        os.makedirs(downloads)
        self.browser.allow_downloads(downloads)
        navigated = time.time()
        self.browser.navigate(self.url)
        print(f"first paint of a new visit (the terms): {self.first_paint(navigated):.2f} s", file=sys.stderr)
        self.started()
        terms = self.accept_terms()
        gallery = self.settled("gallery")
        self.assertTrue(gallery[2] != terms, "accepting the terms opens the gallery")
        width, height, rows = self.open_first_drawing(gallery)

        taps = self.paper_points((width, height, rows))
        self.assertGreaterEqual(len(taps), 3, "the drawing shows paper to colour")
        taps = [taps[0], taps[len(taps) // 2], taps[-1]]
        for x, y in taps:
            self.browser.click(x, y)
            _, _, coloured = self.settled("coloured")  # the splash spreads before the next tap
        for x, y in taps:
            self.assertFalse(is_paper(coloured[y][x]), f"the tap at {x},{y} coloured its region")
        # The browser lets sound start only after a gesture: the first tap opens the audio and the
        # music loops on.
        self.assertEqual(self.browser.evaluate(MUSIC), "running and looping", "music plays after the first tap")
        # Undo takes the last colour back, and only that; redo brings it again.
        (lx, ly), (fx, fy) = taps[-1], taps[0]
        self.browser.click(width * UNDO[0], height * UNDO[1])
        _, _, undone = self.settled("undone")
        self.assertTrue(is_paper(undone[ly][lx]) and not is_paper(undone[fy][fx]), "undo takes back the last tap")
        self.browser.click(width * REDO[0], height * REDO[1])
        _, _, coloured = self.settled("redone")
        self.assertFalse(is_paper(coloured[ly][lx]), "redo colours the region again")
        untouched = [(x, y) for y in range(0, height, 97) for x in range(0, width, 97)
                     if coloured[y][x] != rows[y][x]]
        self.assertLess(len(untouched), len(range(0, height, 97)) * len(range(0, width, 97)),
                        "the taps coloured their regions, not the whole screen")

        # Share, at the right end of the top bar, downloads the coloured picture.
        self.browser.click(width * SHARE[0], height * SHARE[1])
        deadline = time.time() + 30
        while time.time() < deadline and not [f for f in os.listdir(downloads) if f.endswith(".jpg")]:
            time.sleep(0.25)
        pictures = [f for f in os.listdir(downloads) if f.endswith(".jpg")]
        self.assertEqual(len(pictures), 1, f"share downloads one JPEG; the folder has {os.listdir(downloads)}")
        with open(os.path.join(downloads, pictures[0]), "rb") as f:
            size = jpeg_size(f.read())
        self.assertIsNotNone(size, "the download is a whole JPEG")
        self.assertGreaterEqual(min(size), 512, f"the picture is the drawing at full size, not {size}")
        self.settled("shared")

        # Two fingers spreading apart zoom in: the page's middle grows.
        cx, cy = width / 2, height / 2
        self.browser.touch("touchStart", [(cx - 40, cy), (cx + 40, cy)])
        for step in range(1, 11):
            time.sleep(0.03)
            self.browser.touch("touchMove", [(cx - 40 - 10 * step, cy), (cx + 40 + 10 * step, cy)])
        self.browser.touch("touchEnd", [])
        _, _, zoomed = self.settled("zoomed")

        def ink(shot):
            return sum(not is_paper(shot[y][x]) for y in range(int(height * 0.3), int(height * 0.7), 5)
                       for x in range(0, width, 5))
        self.assertLess(ink(zoomed), ink(coloured) * 0.7, "spreading two fingers zooms in: fewer, thicker lines")

        # One finger dragged to the left carries the zoomed page with it.
        drag = 120
        self.browser.touch("touchStart", [(cx + drag / 2, cy)])
        for step in range(1, 13):
            time.sleep(0.03)
            self.browser.touch("touchMove", [(cx + drag / 2 - drag * step / 12, cy)])
        self.browser.touch("touchEnd", [])
        _, _, panned = self.settled("panned")

        def overlap(shift):
            """How well the lines now lie over the lines before, moved `shift` pixels left."""
            points = [(y, x) for y in range(int(height * 0.3), int(height * 0.7), 5) for x in range(0, width - 2 * drag, 3)]
            return sum(1 if not is_paper(panned[y][x]) and not is_paper(zoomed[y][x + shift]) else
                       -1 if is_paper(panned[y][x]) != is_paper(zoomed[y][x + shift]) else 0 for y, x in points)
        moved = max(range(0, 2 * drag, 4), key=overlap)
        self.assertGreaterEqual(moved, 20, "a one-finger drag to the left pans the zoomed page to the left")

        time.sleep(2)  # the page's copy of the data directory reaches IndexedDB
        reloaded = time.time()
        self.browser.reload()
        print(f"first paint of the gallery after a reload: {self.first_paint(reloaded):.2f} s", file=sys.stderr)
        _, _, reopened = self.open_first_drawing(self.settled("gallery-again"))
        for x, y in taps:
            self.assertFalse(is_paper(reopened[y][x]), f"the colour at {x},{y} survived the reload")

    def start_services(self):
        """The local services on a free port, answering this page's origin; their address, and the
        lines they write as they work."""
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.scratch, "config"),
                   XDG_DATA_HOME=os.path.join(self.scratch, "services-data"))
        process = subprocess.Popen([SERVICES, "--port", "0", "--allow-origin", self.url.rstrip("/")], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(process.communicate, timeout=20)
        self.addCleanup(process.terminate)
        # The address comes first on standard output; the services' log goes to standard error.
        lines = []
        threading.Thread(target=lambda: lines.extend(process.stderr), daemon=True).start()
        address = process.stdout.readline().strip()
        self.assertTrue(address.startswith("http://127.0.0.1:"), f"the services start: {address!r} {lines}")
        return address, lines

    def until_said(self, lines, text, seconds=120):
        deadline = time.time() + seconds
        while time.time() < deadline:
            said = [line for line in list(lines) + self.browser.console if text in line]
            if said:
                return said[0].strip()
            time.sleep(0.5)
        self.fail(f"nobody said {text!r} in {seconds} s; services:\n{''.join(lines[-20:])}console:\n" +
                  "\n".join(self.browser.console[-20:]))

    def test_generator_makes_a_page(self):
        if not SERVICES:
            self.skipTest("TESSERY_SERVICES does not name the local services' program")
        services, said = self.start_services()
        web_serve.PageHandler.settings = web_serve.page_settings(services, os.path.join(self.scratch, "config"))
        self.addCleanup(setattr, web_serve.PageHandler, "settings", {})
        self.browser.navigate(self.url)
        self.started()
        self.accept_terms()
        width, height, gallery = self.settled("gallery")
        self.until_said(said, "Tessery: online", 60)
        self.browser.click(width * GENERATOR[0], height * GENERATOR[1])
        prompt = self.settled("prompt")[2]
        self.assertTrue(prompt != gallery, "the sparkle button opens the generator")
        self.browser.click(width * PROMPT_FIELD[0], height * PROMPT_FIELD[1])
        self.browser.type("A fox in a forest")
        self.assertTrue(self.settled("typed")[2] != prompt, "the typed words show in the field")
        self.browser.click(width * GENERATE[0], height * GENERATE[1])
        # The page signs in and sends the words across origins; the services draw the page.
        drawn = self.until_said(said, "line-art: drew ").rsplit(" ", 1)[1].removesuffix(".png")
        result = self.settled("result")[2]
        self.browser.click(width * USE[0], height * USE[1])
        self.assertTrue(self.settled("new-page")[2] != result, "Use opens the new page to colour")
        stored = self.browser.evaluate(FILES_NAMED.replace("NAME", json.dumps(drawn)))
        self.assertTrue(stored, f"the new page {drawn} is among the page's files")

    def test_demo_runs_inside_the_page(self):
        self.browser.navigate(self.url + "?demo")
        self.started()
        self.browser.wait_for("document.title.endsWith(\"demo done\")", seconds=180)
        # The tour ends in "My Creations", showing the drawing it coloured.
        _, _, rows = self.settled("demo")
        self.assertTrue(any(is_accent(rows[y][x]) for y in range(0, len(rows) // 4, 3) for x in range(0, len(rows[0]), 3)),
                        "the gallery's selected tab shows")


# The page's audio (Emscripten's OpenAL): whether its context runs and a looping source plays.
MUSIC = """(() => {
    const context = typeof AL !== "undefined" && AL.currentCtx;
    if (!context) return "no audio";
    const looping = Object.values(context.sources).some(s => s.looping && s.state === 0x1012);
    return context.audioCtx.state + (looping ? " and looping" : " and silent");
})()"""

# Undo and redo in the painting's top bar, as fractions of the screen's width and height.
UNDO = (0.57, 0.054)
REDO = (0.68, 0.054)

# The gallery's button that opens the generator, the prompt's field, Generate, and Use on the
# result, as fractions of the screen's width and height.
GENERATOR = (0.90, 0.06)
PROMPT_FIELD = (0.5, 0.27)
GENERATE = (0.5, 0.90)
USE = (0.73, 0.90)

# The page's data directory: the paths of its files whose names hold NAME.
FILES_NAMED = """(() => {
    const found = [];
    const walk = folder => {
        for (const name of FS.readdir(folder)) {
            if (name === "." || name === "..") continue;
            const path = folder + "/" + name;
            if (FS.isDir(FS.stat(path).mode)) walk(path);
            else if (name.includes(NAME)) found.push(path);
        }
    };
    walk("/home/web_user");
    return found;
})()"""

# Where share sits, as fractions of the screen's width and height; the share of the screen's
# height the gallery's title and tabs take.
SHARE = (0.93, 0.045)
TOP = 0.15

if __name__ == "__main__":
    unittest.main()
