#!/usr/bin/python3
"""A real HTTP server for the tests, on 127.0.0.1 and a free port.

Prints the chosen port on the first line of stdout, then serves until killed.

  /ok                 200 with a small page
  /gone-text          404 whose page holds "404 File Not Found"
  /gone               404 worded otherwise
  /text-on-200        200 whose page holds "404 File Not Found"
  /empty              200 with an empty body
  /status/N           status N with a short page
  /moved              301 to /ok
  /chain/N            302 to /chain/N-1 ... /chain/0 is 200
  /loop               302 to itself
  /to-file            302 to file:///etc/hostname
  /big/N              200 with N bytes of "x"
  /delay/MS/TEXT      waits MS milliseconds, then 200 with the body TEXT
  /stall              accepts the request and never answers
  /max-concurrent     200 with the highest number of requests served at once so far
"""

import http.server
import sys
import threading
import time

from server_lifetime import die_with_parent


_lock = threading.Lock()
_current = 0
_highest = 0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, format, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, status, location):
        self.answer(status, b"<html>moved</html>", [("Location", location)])

    def do_GET(self):
        global _current, _highest
        with _lock:
            _current += 1
            _highest = max(_highest, _current)
        try:
            self.route(self.path.strip("/").split("/"))
        finally:
            with _lock:
                _current -= 1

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
        elif head == "chain":
            n = int(parts[1])
            if n == 0:
                self.answer(200, b"<html>end of chain</html>")
            else:
                self.redirect(302, "/chain/%d" % (n - 1))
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
    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
