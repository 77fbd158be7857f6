#!/usr/bin/python3
"""A real HTTP server for the tests, on 127.0.0.1 and a free port.

Prints the chosen port on the first line of stdout, then serves until killed. With
--ports N it listens on N ports at once (one process, counters shared) and prints them all,
separated by blanks: several hosts for the per-host limits.

Every address answers HEAD as it answers GET, without the body, except where said.

  /ok                 200 with a small page
  /gone-text          404 whose page holds "404 File Not Found"
  /gone               404 worded otherwise
  /text-on-200        200 whose page holds "404 File Not Found"
  /empty              200 with an empty body
  /status/N           status N with a short page
  /moved              301 to /ok
  /chain/N            302 to /chain/N-1 ... /chain/0 is 200
  /chain301/N         the same with 301
  /loop               302 to itself
  /to-file            302 to file:///etc/hostname
  /big/N              200 with N bytes of "x"
  /delay/MS/TEXT      waits MS milliseconds, then 200 with the body TEXT
  /stall              accepts the request and never answers
  /max-concurrent     200 with the highest number of requests served at once so far
  /no-head/PATH       HEAD answers 405, GET answers as /PATH does
  /retry/CODE/S/KEY   the first request for KEY answers CODE (429 or 503) with Retry-After: S,
                      the later ones 200
  /always/CODE/S      always CODE with Retry-After: S
  /retry-date/CODE/S/KEY  as /retry/, with Retry-After as the HTTP date S seconds ahead
  /stats              lines "highest N", "port P N" (most requests at once, over all ports and
                      per port) and "count METHOD PATH N" (requests so far); not counted itself
  /reset              forgets the counts
"""

import email.utils
import http.server
import sys
import threading
import time

from server_lifetime import die_with_parent


_lock = threading.Lock()
_current = 0
_highest = 0
_port_current = {}
_port_highest = {}
_counts = {}
_retried = set()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, format, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.release()
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not self.head:
            self.wfile.write(body)

    def redirect(self, status, location):
        self.answer(status, b"<html>moved</html>", [("Location", location)])

    def do_GET(self):
        self.serve(False)

    def do_HEAD(self):
        self.serve(True)

    def serve(self, head):
        self.head = head
        parts = self.path.strip("/").split("/")
        if parts[0] in ("stats", "reset"):
            self.control(parts[0])
            return
        global _current, _highest
        self.port = self.server.server_address[1]
        with _lock:
            _current += 1
            _highest = max(_highest, _current)
            _port_current[self.port] = _port_current.get(self.port, 0) + 1
            _port_highest[self.port] = max(_port_highest.get(self.port, 0),
                                           _port_current[self.port])
            key = "%s %s" % (self.command, self.path)
            _counts[key] = _counts.get(key, 0) + 1
        self.active = True
        try:
            self.route(parts)
        finally:
            self.release()

    def release(self):
        """The request stops counting as served at once before its answer leaves: the client
        may start its next request as soon as the answer is in."""
        global _current
        if not getattr(self, "active", False):
            return
        self.active = False
        with _lock:
            _current -= 1
            _port_current[self.port] -= 1

    def control(self, what):
        global _highest
        with _lock:
            if what == "reset":
                _highest = 0
                _port_highest.clear()
                _counts.clear()
                _retried.clear()
            lines = ["highest %d" % _highest]
            lines += ["port %d %d" % item for item in sorted(_port_highest.items())]
            lines += ["count %s %d" % item for item in sorted(_counts.items())]
        self.answer(200, ("\n".join(lines) + "\n").encode("ascii"))

    def route(self, parts):
        head = parts[0]
        if head == "ok":
            self.answer(200, b"<html><body>fine</body></html>")
        elif head == "gone-text":
            self.answer(404, b"<html><body><h1>404 File Not Found</h1></body></html>")
        elif head == "gone":
            self.answer(404, b"<html><body>Nothing here</body></html>")
        elif head == "text-on-200":
            self.answer(200, b"<html><body>Error 404 File Not Found</body></html>")
        elif head == "empty":
            self.answer(200)
        elif head == "status":
            self.answer(int(parts[1]), b"<html>status</html>")
        elif head == "moved":
            self.redirect(301, "/ok")
        elif head in ("chain", "chain301"):
            n = int(parts[1])
            if n == 0:
                self.answer(200, b"<html>end of chain</html>")
            else:
                self.redirect(302 if head == "chain" else 301, "/%s/%d" % (head, n - 1))
        elif head == "no-head":
            if self.head:
                self.answer(405, b"", [("Allow", "GET")])
            else:
                self.route(parts[1:])
        elif head == "retry":
            with _lock:
                first = parts[3] not in _retried
                _retried.add(parts[3])
            if first:
                self.answer(int(parts[1]), b"<html>later</html>", [("Retry-After", parts[2])])
            else:
                self.answer(200, b"<html>now</html>")
        elif head == "retry-date":
            with _lock:
                first = parts[3] not in _retried
                _retried.add(parts[3])
            if first:
                when = email.utils.formatdate(time.time() + int(parts[2]), usegmt=True)
                self.answer(int(parts[1]), b"<html>later</html>", [("Retry-After", when)])
            else:
                self.answer(200, b"<html>now</html>")
        elif head == "always":
            self.answer(int(parts[1]), b"<html>later</html>", [("Retry-After", parts[2])])
        elif head == "loop":
            self.redirect(302, "/loop")
        elif head == "to-file":
            self.redirect(302, "file:///etc/hostname")
        elif head == "big":
            self.answer(200, b"x" * int(parts[1]))
        elif head == "delay":
            time.sleep(int(parts[1]) / 1000.0)
            self.answer(200, parts[2].encode("ascii"))
        elif head == "stall":
            time.sleep(3600)
        elif head == "max-concurrent":
            with _lock:
                highest = _highest
            self.answer(200, str(highest).encode("ascii"))
        else:
            self.answer(404, b"<html>unknown</html>")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that give up (time-out tests) are expected


def main():
    die_with_parent()
    count = int(sys.argv[sys.argv.index("--ports") + 1]) if "--ports" in sys.argv else 1
    servers = [Server(("127.0.0.1", 0), Handler) for _ in range(count)]
    print(" ".join(str(server.server_address[1]) for server in servers), flush=True)
    for server in servers[1:]:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    servers[0].serve_forever()


if __name__ == "__main__":
    sys.exit(main())
