#!/usr/bin/python3
"""A real SFTP server for the tests: OpenSSH's sshd with a configuration of its own, on
127.0.0.1 and a free port, run by the user who runs the tests.

  sftp_server.py --state DIR

Makes in DIR a host key (host_key, host_key.pub), a login key (client_key) that the server
accepts for this user, and the server's configuration; prints the port on the first line of
stdout once the server accepts connections, then serves until killed. The login directory is
the user's home; the test addresses its files by absolute paths.
"""

import argparse
import ctypes
import os
import signal
import socket
import subprocess
import sys
import time

from server_lifetime import die_with_parent

CONFIG = """Port {port}
ListenAddress 127.0.0.1
HostKey {state}/host_key
PidFile {state}/sshd.pid
AuthorizedKeysFile {state}/authorized_keys
StrictModes no
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
PermitRootLogin prohibit-password
Subsystem sftp internal-sftp
ForceCommand internal-sftp
LogLevel ERROR
"""


def keygen(path):
    subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", path], check=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def accepts(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.2) as s:
            return s.recv(4).startswith(b"SSH-")
    except OSError:
        return False


def kill_with_parent():
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--state", required=True)
    state = os.path.abspath(parser.parse_args().state)
    die_with_parent()
    keygen(os.path.join(state, "host_key"))
    keygen(os.path.join(state, "client_key"))
    with open(os.path.join(state, "client_key.pub"), encoding="ascii") as f:
        public = f.read()
    with open(os.path.join(state, "authorized_keys"), "w", encoding="ascii") as f:
        f.write(public)
    if os.geteuid() == 0:
        # sshd started by root separates privileges through this folder, as the service does.
        os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
    for _ in range(5):
        port = free_port()
        config = os.path.join(state, "sshd_config")
        with open(config, "w", encoding="ascii") as f:
            f.write(CONFIG.format(port=port, state=state))
        server = subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", config],
                                  preexec_fn=kill_with_parent, stdout=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while server.poll() is None and time.monotonic() < deadline and not accepts(port):
            time.sleep(0.05)
        if server.poll() is None and accepts(port):
            print(port, flush=True)
            return server.wait()
        server.kill()
        server.wait()
    return 1


if __name__ == "__main__":
    sys.exit(main())
