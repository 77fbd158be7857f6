#!/usr/bin/python3
"""A real FTP server for the tests (pyftpdlib), on 127.0.0.1 and a free port.

Prints the chosen port on the first line of stdout, then serves until killed.

  --root DIR --user NAME --password SECRET   the site folder and the one account (full rights)
  --login-log FILE    appends one line "login" per successful login
  --stall-file FILE   while FILE exists, its first word picks a stall:
                        greeting  new connections get no 220 banner
                        silent    LIST, NLST and RETR get no reply at all
                        data      LIST, NLST and RETR get 150, then no data (the default)
  --deny PATH         LIST and RETR of this host path answer 550 (repeatable)
  --die-on CMD:N      the process exits at once when command CMD arrives for the N-th time
"""

import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

from server_lifetime import die_with_parent


STALLED_COMMANDS = ("LIST", "NLST", "RETR")


def stall_mode(options):
    if not options.stall_file or not os.path.exists(options.stall_file):
        return None
    with open(options.stall_file, encoding="ascii", errors="replace") as f:
        words = f.read().split()
    return words[0] if words else "data"


def make_handler(options):
    denied = {os.path.realpath(os.path.join(options.root, p.lstrip("/"))) for p in options.deny}
    die_cmd, die_count = None, 0
    if options.die_on:
        die_cmd, count = options.die_on.split(":")
        die_cmd, die_count = die_cmd.upper(), int(count)
    seen = {}

    class TestHandler(FTPHandler):
        # A wrong password is answered at once: the tests time their limits, not this delay.
        auth_failed_timeout = 0

        def handle(self):
            if stall_mode(options) == "greeting":
                return
            super().handle()

        def on_login(self, username):
            if options.login_log:
                with open(options.login_log, "a", encoding="ascii") as f:
                    f.write("login\n")

        def process_command(self, cmd, *args, **kwargs):
            seen[cmd] = seen.get(cmd, 0) + 1
            if cmd == die_cmd and seen[cmd] == die_count:
                os._exit(0)
            if cmd in STALLED_COMMANDS:
                mode = stall_mode(options)
                if mode == "silent":
                    return
                if mode is not None:
                    self.respond("150 File status okay. About to open data connection.")
                    return
                if args and os.path.realpath(args[0]) in denied:
                    self.respond("550 Permission denied.")
                    return
            super().process_command(cmd, *args, **kwargs)

    return TestHandler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--login-log")
    parser.add_argument("--stall-file")
    parser.add_argument("--deny", action="append", default=[])
    parser.add_argument("--die-on")
    options = parser.parse_args()
    die_with_parent()

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.root, perm="elradfmwMT")
    handler = make_handler(options)
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
