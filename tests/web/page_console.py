"""Opens a page of SITE in headless Chromium and prints what it writes to its console until the
program in it ends (Emscripten's exit), e.g. a benchmark built as a page.

    /usr/bin/python3 tests/web/page_console.py SITE PAGE [SECONDS]
"""
import functools
import http.server
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402


# The program's status once it has ended (Emscripten's runtime exited, or aborted), else null.
ENDED = "typeof ABORT !== 'undefined' && (ABORT || runtimeExited) ? EXITSTATUS : null"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    site, page = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 300
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = Browser()
    try:
        browser.navigate(f"http://127.0.0.1:{server.server_address[1]}/{page}")
        shown, deadline = 0, time.time() + seconds
        while time.time() < deadline:
            status = browser.evaluate(ENDED)
            for line in browser.console[shown:]:
                print(line, flush=True)
            shown = len(browser.console)
            if status is not None:
                return status
            time.sleep(0.5)
        print(f"page_console: {page} did not end within {seconds} s", file=sys.stderr)
        return 1
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
