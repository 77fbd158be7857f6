#!/usr/bin/python3
"""Certificates for the FTPS tests, written into one folder (python3-openssl).

  make_certs.py DIR

ca.pem                    a certificate authority of the tests' own
good.pem, good.key        made out to 127.0.0.1 by that authority
expired.pem, expired.key  the same, expired an hour ago
other.pem, other.key      made out to other.example by that authority
self.pem, self.key        made out to 127.0.0.1, signed by itself
"""

import os
import sys

from OpenSSL import crypto


def key():
    k = crypto.PKey()
    k.generate_key(crypto.TYPE_RSA, 2048)
    return k


def certificate(subject_key, name, issuer, issuer_key, serial, not_after=3600, ca=False):
    cert = crypto.X509()
    cert.set_version(2)
    cert.set_serial_number(serial)
    cert.get_subject().CN = name
    cert.gmtime_adj_notBefore(-7200)
    cert.gmtime_adj_notAfter(not_after)
    cert.set_issuer((issuer or cert).get_subject())
    cert.set_pubkey(subject_key)
    if ca:
        cert.add_extensions([crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE")])
    else:
        alt = ("IP:" if name[0].isdigit() else "DNS:") + name
        cert.add_extensions([crypto.X509Extension(b"subjectAltName", False, alt.encode())])
    cert.sign(issuer_key, "sha256")
    return cert


def write(folder, name, cert, k=None):
    with open(os.path.join(folder, name + ".pem"), "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    if k is not None:
        with open(os.path.join(folder, name + ".key"), "wb") as f:
            f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, k))


def main():
    folder = sys.argv[1]
    ca_key = key()
    ca = certificate(ca_key, "Zentrel Test CA", None, ca_key, 1, ca=True)
    write(folder, "ca", ca)
    for serial, (name, host, not_after) in enumerate(
            [("good", "127.0.0.1", 3600), ("expired", "127.0.0.1", -3600),
             ("other", "other.example", 3600)], start=2):
        k = key()
        write(folder, name, certificate(k, host, ca, ca_key, serial, not_after), k)
    k = key()
    write(folder, "self", certificate(k, "127.0.0.1", None, k, 9), k)


if __name__ == "__main__":
    main()
