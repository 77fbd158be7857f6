#!/usr/bin/python3
"""A real FTP server for the tests (pyftpdlib), on 127.0.0.1 and a free port.

Prints the chosen port on the first line of stdout, then serves until killed.

  --root DIR --user NAME --password SECRET   the site folder and the one account (full rights)
  --login-log FILE    appends one line "login" per successful login
  --stall-file FILE   while FILE exists, its first word picks a stall (see STALLS)
  --stall-on CMD:N:STALL   the stall STALL starts when command CMD arrives for the N-th time
  --deny PATH         listings and RETR of this host path answer 550 (repeatable)
  --die-on CMD:N      the process exits at once when command CMD arrives for the N-th time
  --no-mlsd           no MLSD and no MLST in FEAT: listings come from LIST
  --hostile KIND      every RETR or every listing sends without end (see HOSTILE)
  --retr-fault KIND:RATE   each RETR goes wrong with the chance RATE (0 to 1), drawn from
                      --seed N: KIND is a reply code (425, 450, 451, 452, 500, 530: the reply
                      instead of the transfer), 426 (half the file, then the data connection
                      is cut with 426) or short (half the file, then 226)
  --tls MODE --cert FILE --key FILE
                      FTPS: "explicit" (AUTH TLS, required before login and on every data
                      connection) or "implicit" (TLS from the first byte, as on port 990)
  --delay-ms N        a network round trip of N ms: the greeting, the first reply to each
                      command and each data connection's accept wait N ms first; a reply sent
                      unasked after a transfer (226 after 150) does not, as it travels with the
                      data (each connection gets its own thread)
  --max-per-ip N      a client's connections beyond N are refused with 421

STALLS (for LIST, NLST, MLSD and RETR):
  greeting  new connections get no 220 banner
  silent    no reply at all
  data      150, then no data (the default word)
  trickle   the first bytes of the answer, then nothing more: the whole server hangs
  drip      two bytes a second without end (the server does nothing else meanwhile)
HOSTILE:
  endless-retr   RETR sends bytes without end
  endless-list   listings send distinct file lines without end
  endless-line   listings send one line that never ends
  garbage-greeting  the greeting is an SSH banner, not an FTP reply
"""

import argparse
import errno
import itertools
import logging
import os
import random
import socket
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, PassiveDTP, _FileReadWriteError
from pyftpdlib.servers import FTPServer, ThreadedFTPServer

from server_lifetime import die_with_parent


TRANSFER_COMMANDS = ("LIST", "NLST", "MLSD", "RETR")
LISTING_COMMANDS = ("LIST", "NLST", "MLSD")
# Below the kernel's ephemeral ports (32768 up), taken with SO_REUSEADDR: the TIME_WAIT that each
# transfer leaves on its port neither blocks a later listener there nor uses up the ports that
# connect() and bind(0) draw from, which a busy loopback runs out of.
PASSIVE_PORTS = range(20000, 30000)


def read_stall_file(options):
    if not options.stall_file or not os.path.exists(options.stall_file):
        return None
    with open(options.stall_file, encoding="ascii", errors="replace") as f:
        words = f.read().split()
    return words[0] if words else "data"


class Endless:
    """A producer that never runs dry."""

    def __init__(self, chunk):
        self.chunk = chunk

    def more(self):
        return next(self.chunk)


class Trickle:
    """A producer that hands over its first bytes and then hangs the server."""

    def __init__(self, first):
        self.first = first

    def more(self):
        if self.first:
            first, self.first = self.first, None
            return first
        time.sleep(3600)
        return b""


class Drip:
    """A producer that sends two bytes a second, without end."""

    def more(self):
        time.sleep(0.5)
        return b"x"


def endless_producer(kind):
    if kind == "endless-retr":
        return Endless(itertools.repeat(b"<p>more</p>" * 6000))
    if kind == "endless-line":
        return Endless(itertools.repeat(b"x" * 65536))
    lines = (b"-rw-r--r--   1 u        g               1 Jan 01 12:00 f%09d.html\r\n" % i
             for i in itertools.count())
    return Endless(b"".join(itertools.islice(lines, 1000)) for _ in itertools.count())


REFUSALS = {
    "425": "425 Can't open data connection.",
    "450": "450 Requested file action not taken: file busy.",
    "451": "451 Requested action aborted: local error in processing.",
    "452": "452 Requested action not taken: insufficient storage space.",
    "500": "500 Syntax error, command unrecognized.",
    "530": "530 Not logged in.",
}


class CutShort:
    """A producer that hands over its bytes and then fails, so the data connection closes
    with 426."""

    def __init__(self, first):
        self.first = first

    def more(self):
        if self.first:
            first, self.first = self.first, None
            return first
        raise _FileReadWriteError(errno.EIO, "cut")


def stale_wakeup(channel):
    """True when a data connection that has no transfer yet was woken with nothing to read.

    pyftpdlib closes such a connection, taking it for one the client closed. But an event of
    one poll round may belong to a socket closed earlier in that round whose descriptor the
    accept of a new data connection has just reused: the new connection is still open."""
    try:
        channel.socket.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT)
    except BlockingIOError:
        return True
    except OSError:
        pass
    return False


class DataHandler(DTPHandler):
    def readable(self):
        if not self.receive and not self._initialized and stale_wakeup(self):
            return False
        return super().readable()


class PlainHandler(FTPHandler):
    dtp_handler = DataHandler


def base_handler(options):
    if not options.tls:
        return PlainHandler
    from OpenSSL import SSL
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

    context = SSL.Context(SSL.TLS_SERVER_METHOD)
    context.use_certificate_chain_file(options.cert)
    context.use_privatekey_file(options.key)
    # Clients resume the control connection's TLS session on each data connection (vsftpd
    # even insists); without a session id context OpenSSL refuses the resumption.
    context.set_session_id(b"zentrel-tests")

    class TlsDataHandler(TLS_DTPHandler):
        # curl opens the data connection and its TLS handshake before it sends RETR; pyftpdlib
        # would close a data connection that turns readable before its transfer command.
        def readable(self):
            if not self.receive and not self._initialized:
                return self._ssl_accepting
            return super().readable()

    class TlsHandler(TLS_FTPHandler):
        ssl_context = context
        dtp_handler = TlsDataHandler
        tls_control_required = True
        tls_data_required = True

        if options.tls == "implicit":
            def handle(self):
                self.secure_connection(self.ssl_context)

            def handle_ssl_established(self):
                if not getattr(self, "_greeted", False):
                    self._greeted = True
                    TLS_FTPHandler.handle(self)

    return TlsHandler


def delayed_passive_dtp(delay):
    class DelayedPassiveDTP(PassiveDTP):
        def handle_accepted(self, sock, addr):
            time.sleep(delay)
            super().handle_accepted(sock, addr)

    return DelayedPassiveDTP


def make_handler(options):
    denied = {os.path.realpath(os.path.join(options.root, p.lstrip("/"))) for p in options.deny}
    die_cmd, die_count = None, 0
    if options.die_on:
        die_cmd, count = options.die_on.split(":")
        die_cmd, die_count = die_cmd.upper(), int(count)
    stall_cmd, stall_count, stall_word = None, 0, None
    if options.stall_on:
        stall_cmd, count, stall_word = options.stall_on.split(":")
        stall_cmd, stall_count = stall_cmd.upper(), int(count)
    seen = {}
    fault_kind, fault_rate = None, 0.0
    if options.retr_fault:
        fault_kind, rate = options.retr_fault.split(":")
        fault_rate = float(rate)
    draw = random.Random(options.seed)

    def stall_mode():
        if stall_cmd and seen.get(stall_cmd, 0) >= stall_count:
            return stall_word
        return read_stall_file(options)

    base = base_handler(options)
    delay = options.delay_ms / 1000.0

    class TestHandler(base):
        # A wrong password is answered at once: the tests time their limits, not this delay.
        auth_failed_timeout = 0
        if delay:
            passive_dtp = delayed_passive_dtp(delay)
            # The greeting answers the connect; later, a command's first reply answers it.
            reply_owed = True

            def found_terminator(self):
                self.reply_owed = True
                super().found_terminator()

            def respond(self, resp, *args, **kwargs):
                if self.reply_owed:
                    self.reply_owed = False
                    time.sleep(delay)
                super().respond(resp, *args, **kwargs)

        if options.no_mlsd:
            proto_cmds = {k: v for k, v in base.proto_cmds.items()
                          if k not in ("MLSD", "MLST")}

        def handle(self):
            if stall_mode() == "greeting":
                return
            if options.hostile == "garbage-greeting":
                self.push(b"SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n")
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
            if cmd in TRANSFER_COMMANDS and self.misbehave(cmd, args):
                return
            if cmd == "SIZE" and options.hostile == "endless-retr":
                # A host that sends without end does not announce a size either.
                self.respond("500 Command \"SIZE\" not understood.")
                return
            super().process_command(cmd, *args, **kwargs)

        def misbehave(self, cmd, args):
            mode = stall_mode()
            if mode == "silent":
                return True
            if mode == "trickle":
                self.push_dtp_data(Trickle(b"<html><body>first bytes"), isproducer=True,
                                   cmd=cmd)
                return True
            if mode == "drip":
                self.push_dtp_data(Drip(), isproducer=True, cmd=cmd)
                return True
            if mode is not None:
                self.respond("150 File status okay. About to open data connection.")
                return True
            if args and os.path.realpath(args[0]) in denied:
                self.respond("550 Permission denied.")
                return True
            if cmd == "RETR" and fault_kind and draw.random() < fault_rate:
                self.retr_fault(args[0])
                return True
            hostile = options.hostile
            if hostile and (cmd == "RETR") == (hostile == "endless-retr"):
                self.push_dtp_data(endless_producer(hostile), isproducer=True, cmd=cmd)
                return True
            return False

        def retr_fault(self, path):
            if fault_kind in REFUSALS:
                self.respond(REFUSALS[fault_kind])
                return
            with open(path, "rb") as f:
                data = f.read()
            half = data[:len(data) // 2]
            if fault_kind == "426":
                self.push_dtp_data(CutShort(half), isproducer=True, cmd="RETR")
            else:
                self.push_dtp_data(half, cmd="RETR")

    return TestHandler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--login-log")
    parser.add_argument("--stall-file")
    parser.add_argument("--stall-on")
    parser.add_argument("--deny", action="append", default=[])
    parser.add_argument("--die-on")
    parser.add_argument("--no-mlsd", action="store_true")
    parser.add_argument("--hostile", choices=("endless-retr", "endless-list", "endless-line",
                                              "garbage-greeting"))
    parser.add_argument("--retr-fault")
    parser.add_argument("--seed", type=int, default=0)
    parser.add_argument("--tls", choices=("explicit", "implicit"))
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--delay-ms", type=int, default=0)
    parser.add_argument("--max-per-ip", type=int, default=0)
    options = parser.parse_args()
    die_with_parent()

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.root, perm="elradfmwMT")
    handler = make_handler(options)
    handler.authorizer = authorizer
    handler.passive_ports = PASSIVE_PORTS
    server_class = ThreadedFTPServer if options.delay_ms else FTPServer
    server = server_class(("127.0.0.1", 0), handler)
    if options.max_per_ip:
        server.max_cons_per_ip = options.max_per_ip
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
