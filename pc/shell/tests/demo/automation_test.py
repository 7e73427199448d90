#!/usr/bin/python3
"""WebKitWebDriver drives the demo program's own window: a session opens on it, scripts reach the
page's transport, and closing the window ends the program."""
import json
import socket
import subprocess
import sys
import time
import urllib.error
import urllib.request

# Far above what each step takes on a busy machine.
TIME_LIMIT = 60


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def request(method, url, body=None):
    data = None if body is None else json.dumps(body).encode()
    req = urllib.request.Request(url, data=data, method=method,
                                 headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(req, timeout=TIME_LIMIT) as answer:
        return json.load(answer)["value"]


def wait_until(check, what):
    deadline = time.monotonic() + TIME_LIMIT
    while not check():
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not ready after {TIME_LIMIT} s")
        time.sleep(0.05)


def driver_answers(base):
    try:
        request("GET", base + "/status")
        return True
    except OSError:
        return False


def page_loaded(session_url):
    try:
        return request("POST", session_url + "/execute/sync", {
            "script": "return window.__ZUMI_SHELL__ === true && window.fixtureModuleLoaded === true;",
            "args": []}) is True
    except urllib.error.HTTPError:  # the document was being replaced
        return False


def main(binary):
    port = free_port()
    driver = subprocess.Popen(["WebKitWebDriver", f"--port={port}"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    base = f"http://127.0.0.1:{port}"
    try:
        wait_until(lambda: driver_answers(base), "the driver")
        session = request("POST", base + "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "Zumi Shell Demo",
            "webkitgtk:browserOptions": {"binary": binary, "args": ["--automation"]},
        }}})["sessionId"]
        url = f"{base}/session/{session}"
        request("POST", url + "/url", {"url": "zumi://localhost/index.html"})
        # The program loads its page itself as its window opens; under load that load can still
        # replace the document the driver navigated to, so wait for a loaded page.
        wait_until(lambda: page_loaded(url), "the page and its module")
        answer = request("POST", url + "/execute/async", {"script": """
            const done = arguments[arguments.length - 1];
            const t = window.__ZUMI_TRANSPORT__;
            const heard = [];
            t.listen("pinged", (e) => heard.push(e.payload)).then(() =>
              t.invoke("ping", {n: 1}).then((a) => done({answer: a, heard})));""", "args": []})
        assert answer == {"answer": {"pong": {"n": 1}}, "heard": [{"n": 1}]}, answer
        assert request("GET", url + "/title") == "Page d'essai"
        request("DELETE", url)
        print("automation: session driven and closed")
        return 0
    finally:
        driver.terminate()
        driver.wait()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
