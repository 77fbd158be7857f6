#!/usr/bin/env python3
"""Bash completion of zentrel-cli as a user meets it: an interactive bash on a pty, the
completion file sourced, partial words typed and Tab pressed, the line read back.
Arguments: zentrel-cli, the completion script."""
import os
import pty
import re
import select
import shutil
import sys
import tempfile

cli, completion = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
root = tempfile.mkdtemp(prefix="zentrel-completion-")
home = os.path.join(root, "home")
work = os.path.join(root, "work")
data = os.path.join(home, "x")
for folder in (home, work, data, os.path.join(home, "Docs x")):
    os.makedirs(folder)
for name in ("my site.pro", "z$(touch pwned).pro"):
    open(os.path.join(data, name), "w").close()

pid, fd = pty.fork()
if pid == 0:
    os.chdir(work)
    env = {"HOME": home, "PATH": os.path.dirname(cli) + ":/usr/bin:/bin",
           "TERM": "dumb", "PS1": "$ ", "INPUTRC": "/dev/null"}
    os.execve("/bin/bash", ["bash", "--norc", "--noprofile", "-i"], env)


def read_until(pattern, timeout=10.0):
    text = b""
    while not re.search(pattern, text):
        ready, _, _ = select.select([fd], [], [], timeout)
        if not ready:
            raise SystemExit(f"FAIL: no {pattern!r} in {text!r}")
        text += os.read(fd, 4096)
    return text


os.write(fd, f"source {completion}\n".encode())
# Ctrl-T prints the line being edited between markers (written as escapes, so that the echo
# of this command shows none).
os.write(fd, b"bind -x '\"\\C-t\": printf \"\\n\\x3c\\x3c%s\\x3e\\x3e\\n\" \"$READLINE_LINE\"'\n")
os.write(fd, b"echo re''ady\n")
read_until(rb"ready\r?\n")


def completed(typed):
    os.write(fd, typed.encode() + b"\t")
    os.write(fd, b"\x14")
    line = read_until(rb"<<(.*)>>").decode()
    os.write(fd, b"\x15")  # Ctrl-U: clear the line for the next case
    return re.search(r"<<(.*)>>", line).group(1)


cases = [
    ('zentrel-cli check --list "Inv', 'zentrel-cli check --list "Invalid References" '),
    ("zentrel-cli check --list 'Ign", "zentrel-cli check --list 'Ignored References' "),
    ("zentrel-cli check --list Inv", "zentrel-cli check --list Invalid\\ References "),
    ('zentrel-cli check --mask "Co', 'zentrel-cli check --mask "Code Files" '),
    ("zentrel-cli --home ~/x check --profile m", "zentrel-cli --home ~/x check --profile my\\ site "),
    ('zentrel-cli --home ~/x check --profile "m', 'zentrel-cli --home ~/x check --profile "my site" '),
    ("zentrel-cli --home ~/x check --profile z", "zentrel-cli --home ~/x check --profile z\\$\\(touch\\ pwned\\) "),
    ("zentrel-cli --home ~/x profile show m", "zentrel-cli --home ~/x profile show my\\ site "),
    ("zentrel-cli --home ~/D", "zentrel-cli --home ~/Docs\\ x/"),
    # Inside quotes the shell would not expand ~, so the completion gives the folder itself.
    ('zentrel-cli check --report "~/Do', f'zentrel-cli check --report "{home}/Docs x"/'),
    ("zentrel-cli check --set JOB", "zentrel-cli check --set JOBS="),
    ("zentrel-cli check --set max_l", "zentrel-cli check --set MAX_LEVELS="),
    ("zentrel-cli sett", "zentrel-cli settings "),
]
failures = []
for typed, want in cases:
    got = completed(typed)
    if got != want:
        failures.append(f"{typed!r}: got {got!r}, want {want!r}")
os.write(fd, b"exit\n")
os.waitpid(pid, 0)

# Completion only reads: no data folder made from a literal ~, nothing run from a name.
left = sorted(os.listdir(work)) + sorted(n for n in os.listdir(data) if not n.endswith(".pro"))
if left:
    failures.append(f"completion wrote {left}")
shutil.rmtree(root)
if failures:
    print("FAIL:\n  " + "\n  ".join(failures), file=sys.stderr)
    sys.exit(1)
print(f"{len(cases)} completions under a pty as expected")
