#!/usr/bin/python3
"""Times the URL check against the test web server on 10 ports of 127.0.0.1 (10 hosts).

One page with 200 links that each answer after 200 ms, checked by zentrel-cli with CHECK_URL=1
at URL_PARALLEL 1, 8 and 20. Usage: bench/url_check_bench.py [ZENTREL_CLI]
"""

import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "tests", "support", "http_server.py")


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "src", "cli",
                                                             "zentrel-cli")
    server = subprocess.Popen(["/usr/bin/python3", SERVER, "--ports", "10"],
                              stdout=subprocess.PIPE)
    try:
        ports = server.stdout.readline().decode().split()
        with tempfile.TemporaryDirectory(prefix="zentrel-urlbench-") as folder:
            page = os.path.join(folder, "index.html")
            with open(page, "w") as f:
                for i in range(200):
                    f.write(f'<a href="http://127.0.0.1:{ports[i % 10]}/delay/200/a{i}">x</a>\n')
            for parallel in (1, 8, 20):
                with tempfile.TemporaryDirectory(prefix="zentrel-urlbench-home-") as home:
                    began = time.monotonic()
                    done = subprocess.run([cli, "--home", home, "check", page, "--set",
                                           "CHECK_URL=1", "--set", f"URL_PARALLEL={parallel}",
                                           "--quiet", "--report", "/dev/null"])
                    print(f"URL_PARALLEL={parallel}: {time.monotonic() - began:.2f} s, "
                          f"exit {done.returncode}")
    finally:
        server.kill()


if __name__ == "__main__":
    sys.exit(main())
