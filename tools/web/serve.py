#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 only: the page's own files (and, for
the tests, the test/ folder beside them), gzip-compressed where the browser
accepts it, never a folder listing or anything else under the build folder.

Usage: serve.py ROOT [--port N] [--with-test]
"""
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
    ".json": "application/json",
}
# Already compressed, or too small to gain.
NO_GZIP = {".png"}


def make_handler(root, with_test):
    root = os.path.realpath(root)
    cache = {}
    lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):  # quiet: the tests read the browser's log instead
            pass

        def _resolve(self):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            if path == "/":
                path = "/index.html"
            parts = [p for p in path.split("/") if p]
            if not parts or any(p in (".", "..") or p.startswith(".") for p in parts):
                return None
            if len(parts) > 1 and not (with_test and parts[0] == "test"):
                return None
            full = os.path.realpath(os.path.join(root, *parts))
            if not full.startswith(root + os.sep) or not os.path.isfile(full):
                return None
            return full

        def _send(self, head_only):
            full = self._resolve()
            if full is None:
                body = b"not found\n"
                self.send_response(404)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                if not head_only:
                    self.wfile.write(body)
                return
            ext = os.path.splitext(full)[1]
            with open(full, "rb") as f:
                raw = f.read()
            body = raw
            gzipped = False
            if ext not in NO_GZIP and "gzip" in self.headers.get("Accept-Encoding", ""):
                key = (full, os.path.getmtime(full), len(raw))
                with lock:
                    if key not in cache:
                        cache[key] = gzip.compress(raw, 9)
                    body = cache[key]
                gzipped = True
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
            self.send_header("Content-Length", str(len(body)))
            self.send_header("X-Content-Length", str(len(raw)))
            self.send_header("Cache-Control", "no-cache")
            if gzipped:
                self.send_header("Content-Encoding", "gzip")
            self.end_headers()
            if not head_only:
                self.wfile.write(body)

        def do_GET(self):
            try:
                self._send(False)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the page gave up on the file (it failed to load another)

        def do_HEAD(self):
            try:
                self._send(True)
            except (BrokenPipeError, ConnectionResetError):
                pass

    return Handler


def start(root, port=0, with_test=False):
    """Starts serving in a thread; returns (server, url)."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), make_handler(root, with_test))
    server.daemon_threads = True
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("root")
    parser.add_argument("--port", type=int, default=8600)
    parser.add_argument("--with-test", action="store_true")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit("serve: no index.html in %s (run make web first)" % args.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port),
                                             make_handler(args.root, args.with_test))
    print("Brickwalk is served at http://127.0.0.1:%d/ (Ctrl+C stops it)" % server.server_address[1],
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
