#!/usr/bin/python3
"""A real web server for the web mode tests: Python's http.server serving one folder on
127.0.0.1 and a free port, HTTP/1.1 with keep-alive. Prints the port on the first line.

  web_site_server.py ROOT [--fault KIND:PATH]...

Folders answer with their index.html (never a listing); without a trailing "/" they redirect
to it, as web servers do. The faults, each for one address:

  die:PATH      the server exits at once when PATH is asked, as a host that goes away
  stall:PATH    sends the headers and part of the body, then nothing more
  loop:PATH     302 to itself
  busy:PATH     the first request answers 503 with Retry-After: 1, the later ones serve it
  bomb:PATH     a gzip body that decodes to 64 MiB of zeros
  deny:PATH     403
"""

import gzip
import http.server
import os
import sys
import threading
import time

from server_lifetime import die_with_parent

_faults = {}
_busy_done = set()
_lock = threading.Lock()


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, format, *args):
        pass

    def list_directory(self, path):
        self.send_error(404, "No listing")
        return None

    def plain(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        kind = _faults.get(path)
        if kind == "die":
            os._exit(0)
        if kind == "stall":
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"<html>" + b"x" * 100)
            self.wfile.flush()
            time.sleep(600)
            return
        if kind == "loop":
            self.plain(302, b"again", [("Location", path)])
            return
        if kind == "deny":
            self.plain(403, b"Forbidden", [("Content-Type", "text/html")])
            return
        if kind == "bomb":
            self.plain(200, _BOMB, [("Content-Type", "text/html"), ("Content-Encoding", "gzip")])
            return
        if kind == "busy":
            with _lock:
                first = path not in _busy_done
                _busy_done.add(path)
            if first:
                self.plain(503, b"busy", [("Retry-After", "1")])
                return
        super().do_GET()


def main():
    global _BOMB
    die_with_parent()
    root = sys.argv[1]
    args = sys.argv[2:]
    while args:
        if args[0] == "--fault":
            kind, path = args[1].split(":", 1)
            _faults[path] = kind
            args = args[2:]
        else:
            sys.exit("unknown argument " + args[0])
    _BOMB = gzip.compress(b"\0" * (64 * 1024 * 1024), 9) if "bomb" in _faults.values() else b""

    def handler(*a, **k):
        return Handler(*a, directory=root, **k)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
