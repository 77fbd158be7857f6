#!/usr/bin/python3
"""Debian's nginx for the web mode tests, run as the test's user with a configuration in a
folder of its own, on 127.0.0.1 and a free port. Prints the port on the first line, then
becomes nginx (one process, no daemon), so killing it stops the server.

  nginx_server.py ROOT STATE [--tls CERTDIR] [--extra TEXT]

--tls serves HTTPS with HTTP/2 and CERTDIR/good.pem (make_certs.py); --extra goes into the
server block (rewrites, deny rules).
"""

import os
import socket
import sys

from server_lifetime import die_with_parent

CONFIG = """
daemon off;
master_process off;
worker_processes 1;
pid {state}/nginx.pid;
error_log {state}/error.log;
events {{ worker_connections 512; }}
http {{
    access_log off;
    client_body_temp_path {state}/body;
    proxy_temp_path {state}/proxy;
    fastcgi_temp_path {state}/fastcgi;
    uwsgi_temp_path {state}/uwsgi;
    scgi_temp_path {state}/scgi;
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    keepalive_requests 100000;
    gzip on;
    gzip_types text/css application/javascript;
    server {{
        listen 127.0.0.1:{port}{listen};
        {tls}
        root {root};
        index index.html;
        autoindex off;
        {extra}
    }}
}}
"""


def main():
    die_with_parent()
    root, state = sys.argv[1], sys.argv[2]
    args = sys.argv[3:]
    certs = None
    extra = ""
    while args:
        if args[0] == "--tls":
            certs = args[1]
        elif args[0] == "--extra":
            extra = args[1]
        else:
            sys.exit("unknown argument " + args[0])
        args = args[2:]
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    tls = ""
    if certs:
        tls = "ssl_certificate {0}/good.pem; ssl_certificate_key {0}/good.key;".format(certs)
    config = os.path.join(state, "nginx.conf")
    with open(config, "w") as f:
        f.write(CONFIG.format(state=state, port=port, listen=" ssl http2" if certs else "",
                              tls=tls, root=root, extra=extra))
    print(port, flush=True)
    os.execv("/usr/sbin/nginx", ["nginx", "-p", state, "-c", config])


if __name__ == "__main__":
    main()
