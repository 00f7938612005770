"""A fast SMTP sink on the loopback interface for the send benchmark: it accepts every message
and keeps nothing, reading the message text in large chunks so that it is never what limits a
sender.

Usage: smtp_sink.py --cert PEM --key PEM

Prints "PORT <n>" and serves until terminated. Offers PIPELINING, 8BITMIME and STARTTLS; after
the message it logs "<bytes> bytes" on standard error (the DATA text as received, closing line
included).
"""
import argparse
import socket
import ssl
import sys
import threading

CHUNK = 4 * 1024 * 1024
END = b"\r\n.\r\n"


class Session:
    def __init__(self, connection, context):
        self.connection = connection
        self.context = context
        self.pending = b""  # bytes read after the last line handed out
        self.buffer = bytearray(CHUNK)

    def send(self, text):
        self.connection.sendall(text.encode("ascii") + b"\r\n")

    def line(self):
        while b"\r\n" not in self.pending:
            data = self.connection.recv(65536)
            if not data:
                return None
            self.pending += data
        line, self.pending = self.pending.split(b"\r\n", 1)
        return line.decode("ascii", "replace")

    # Reads the DATA text up to and with the closing "." line, keeping only its last bytes.
    def data(self):
        size = len(self.pending)
        last = self.pending[-5:]
        self.pending = b""
        view = memoryview(self.buffer)
        while not (last.endswith(END) or (size == 3 and last == b".\r\n")):
            count = self.connection.recv_into(view)
            if count == 0:
                return None
            size += count
            last = bytes(view[count - 5:count]) if count >= 5 else (last + bytes(view[:count]))[-5:]
        return size

    def serve(self):
        self.send("220 sink.test ESMTP")
        secure = False
        while True:
            line = self.line()
            if line is None:
                return
            verb = line[:4].upper()
            if verb in ("EHLO", "HELO"):
                offers = ["sink.test", "PIPELINING", "8BITMIME"] + ([] if secure else ["STARTTLS"])
                # One write for the whole reply: lines written one by one would wait on
                # delayed acknowledgements.
                self.send("\r\n".join(["250-" + offer for offer in offers[:-1]] +
                                       ["250 " + offers[-1]]))
            elif verb == "STAR":
                self.send("220 go ahead")
                self.connection = self.context.wrap_socket(self.connection, server_side=True)
                self.pending = b""
                secure = True
            elif verb in ("MAIL", "RCPT", "RSET", "NOOP"):
                self.send("250 ok")
            elif verb == "DATA":
                self.send("354 go ahead")
                size = self.data()
                if size is None:
                    return
                print("%d bytes" % size, file=sys.stderr, flush=True)
                self.send("250 accepted")
            elif verb == "QUIT":
                self.send("221 bye")
                return
            else:
                self.send("502 not here")


def handle(connection, context):
    try:
        Session(connection, context).serve()
    except (OSError, ssl.SSLError):
        pass
    finally:
        connection.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    args = parser.parse_args()
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    while True:
        connection, _ = listener.accept()
        connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=handle, args=(connection, context), daemon=True).start()


if __name__ == "__main__":
    main()
