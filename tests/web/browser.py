"""Headless Chromium driven over its DevTools protocol: load a page, read its console, click,
read pixels, reload."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


class Browser:
    """One headless Chromium with a page target. A start that fails (the process dies or its
    DevTools never answer) is retried a few times with a fresh profile before giving up."""

    def __init__(self, width=540, height=960, attempts=3, seconds=30):
        errors = []
        for _ in range(attempts):
            try:
                self._start(width, height, seconds)
                break
            except RuntimeError as error:
                errors.append(str(error))
                self._stop()
        else:
            raise RuntimeError(f"Chromium did not start in {attempts} attempts:\n" + "\n".join(errors))
        self.next_id = 0
        self.console = []
        self.call("Runtime.enable")
        self.call("Page.enable")

    def _start(self, width, height, seconds):
        self.profile = tempfile.mkdtemp(prefix="tessery-browser-")
        # Port 0: Chromium picks a free port itself and writes it into the profile.
        flags = ["--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--no-first-run", "--disable-default-apps", "--metrics-recording-only",
                 "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                 f"--window-size={width},{height}", "--remote-debugging-port=0",
                 f"--user-data-dir={self.profile}", "about:blank"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")  # Chromium's sandbox refuses to start as root
        self.log = open(os.path.join(self.profile, "chromium.log"), "w+b")
        self.process = subprocess.Popen([shutil.which("chromium") or "chromium"] + flags,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        target = self._page_target(seconds)
        self.socket = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=60)

    def _page_target(self, seconds):
        deadline = time.time() + seconds
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"Chromium exited with {self.process.returncode}: {self._log_tail()}")
            try:
                with open(port_file) as f:
                    port = int(f.readline())
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=2) as answer:
                    for target in json.load(answer):
                        if target.get("type") == "page":
                            return target
            except (OSError, ValueError):
                pass
            time.sleep(0.2)
        raise RuntimeError(f"Chromium's DevTools did not answer in {seconds} s: {self._log_tail()}")

    def _log_tail(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-1500:]

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._event(message)

    def _event(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            # The thrown value's own text (the wasm trap and its stack) says more than the wrapper.
            thrown = details.get("exception", {}).get("description", "")
            self.console.append("exception: " + (thrown[:2000] or json.dumps(details)[:500]))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, seconds=60):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.evaluate(expression):
                return True
            time.sleep(0.25)
        raise TimeoutError(f"waited {seconds} s for {expression}; console:\n" + "\n".join(self.console[-30:]))

    def navigate(self, url):
        self._load("Page.navigate", url=url)

    def reload(self):
        self._load("Page.reload", ignoreCache=False)

    def _load(self, method, **params):
        """Returns once the new document has loaded: a shot asked for before that never comes."""
        self.evaluate("window.oldDocument = true")
        self.call(method, **params)
        self.wait_for("!window.oldDocument && document.readyState === \"complete\"")

    def click(self, x, y):
        """A press and a release a few frames apart, as a finger's tap."""
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        time.sleep(0.05)
        self.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", buttons=1, clickCount=1)
        time.sleep(0.1)
        self.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", buttons=0, clickCount=1)

    def type(self, text):
        """Keys pressed one after another, each giving its character, as a keyboard types."""
        for character in text:
            self.call("Input.dispatchKeyEvent", type="keyDown", key=character, text=character)
            self.call("Input.dispatchKeyEvent", type="keyUp", key=character)

    def touch(self, kind, points):
        """A touch event of `kind` ("touchStart", "touchMove", "touchEnd") with fingers at `points`."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)])

    def allow_downloads(self, folder):
        self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.screenshot_data()))

    def screenshot_data(self, clip=None):
        """The screen, or the `clip` rectangle (x, y, width, height) of it, as a base64 PNG."""
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(zip(("x", "y", "width", "height"), clip), scale=1)
        return self.call("Page.captureScreenshot", **params)["data"]

    def close(self):
        try:
            self.socket.close()
        finally:
            self._stop()

    def _stop(self):
        process = getattr(self, "process", None)
        if process and process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if getattr(self, "log", None):
            self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
