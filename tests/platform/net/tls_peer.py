"""A one-connection TLS server on the loopback interface for the network layer's tests.

Prints "PORT <n>", accepts one connection, makes the TLS handshake as a server and then:
  echo    sends every line back until the client closes;
  close   closes the connection right after the handshake;
  silent  sends nothing and waits until the client closes.
A failed handshake is reported on standard error ("handshake failed: ...") with exit code 3.
"""
import argparse
import socket
import ssl
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--mode", choices=["echo", "close", "silent"], default="echo")
    parser.add_argument("--only-tls11", action="store_true")
    args = parser.parse_args()

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    if args.only_tls11:
        context.set_ciphers("DEFAULT:@SECLEVEL=0")
        context.minimum_version = ssl.TLSVersion.TLSv1_1
        context.maximum_version = ssl.TLSVersion.TLSv1_1

    family = socket.AF_INET6 if ":" in args.host else socket.AF_INET
    listener = socket.socket(family, socket.SOCK_STREAM)
    listener.bind((args.host, 0))
    listener.listen(1)
    listener.settimeout(30)
    print("PORT %d" % listener.getsockname()[1], flush=True)

    connection, _ = listener.accept()
    connection.settimeout(30)
    try:
        tls = context.wrap_socket(connection, server_side=True)
    except (ssl.SSLError, OSError) as error:
        print("handshake failed: %s" % error, file=sys.stderr, flush=True)
        sys.exit(3)
    if args.mode == "close":
        tls.close()
        return
    try:
        while True:
            data = tls.recv(65536)
            if not data:
                break
            if args.mode == "echo":
                tls.sendall(data)
    except (ssl.SSLError, OSError):
        pass


if __name__ == "__main__":
    main()
