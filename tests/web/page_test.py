"""The web app in a real browser: the gallery opens a drawing, three taps colour the page where
they land, and a reload finds the colours kept (the data directory lives in IndexedDB).

    /usr/bin/python3 tests/web/page_test.py [build/web]
"""
import functools
import http.server
import os
import struct
import sys
import tempfile
import threading
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

SITE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", "..", "build", "web"))


def read_png(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG as Chromium writes them."""
    data = open(path, "rb").read()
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


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        handler = functools.partial(QuietHandler, directory=SITE)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/"
        cls.browser = Browser()
        cls.scratch = tempfile.mkdtemp(prefix="tessery-page-")

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.shutdown()
        cls.server.server_close()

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
        self.fail(f"the screen kept changing for {seconds} s")

    def open_first_drawing(self):
        self.browser.wait_for("typeof Module !== \"undefined\" && Module.calledRun === true")
        gallery = self.settled("gallery")
        width, height, _ = gallery
        # The first thumbnail sits in the gallery's first row, left column.
        self.browser.click(width * 0.29, height * 0.34)
        painting = self.settled("painting")
        self.assertNotEqual(painting[2], gallery[2], "tapping a thumbnail opens its drawing")
        return painting

    def test_taps_colour_the_page_and_a_reload_keeps_them(self):
        self.browser.navigate(self.url)
        width, height, rows = self.open_first_drawing()
        # Paper points well apart, away from the screen's edges where the buttons are.
        taps = []
        for y in range(int(height * 0.3), int(height * 0.7), 23):
            for x in range(int(width * 0.15), int(width * 0.85), 23):
                near = any(abs(x - tx) < 70 and abs(y - ty) < 70 for tx, ty in taps)
                if not near and all(is_paper(rows[y + dy][x + dx]) for dx in (-3, 0, 3) for dy in (-3, 0, 3)):
                    taps.append((x, y))
        self.assertGreaterEqual(len(taps), 3, "the drawing shows paper to colour")
        taps = [taps[0], taps[len(taps) // 2], taps[-1]]
        for x, y in taps:
            self.browser.click(x, y)
            _, _, coloured = self.settled("coloured")  # the splash spreads before the next tap
        for x, y in taps:
            self.assertFalse(is_paper(coloured[y][x]), f"the tap at {x},{y} coloured its region")
        untouched = [(x, y) for y in range(0, height, 97) for x in range(0, width, 97)
                     if coloured[y][x] != rows[y][x]]
        self.assertLess(len(untouched), len(range(0, height, 97)) * len(range(0, width, 97)),
                        "the taps coloured their regions, not the whole screen")

        time.sleep(2)  # the page's copy of the data directory reaches IndexedDB
        self.browser.reload()
        _, _, reopened = self.open_first_drawing()
        for x, y in taps:
            self.assertFalse(is_paper(reopened[y][x]), f"the colour at {x},{y} survived the reload")


if __name__ == "__main__":
    unittest.main()
