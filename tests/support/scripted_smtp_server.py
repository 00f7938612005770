"""An SMTP peer that plays one scripted conversation on the loopback interface and logs it.

Usage: scripted_smtp_server.py --script FILE --log FILE [--cert PEM --key PEM]
                               [--receive-buffer BYTES] [--count FILE]

Prints "PORT <n>", accepts one connection and works through the script, one entry a line:
  S: text     sends the text and CR LF
  DRIP: text  sends the text and CR LF one byte every 100 ms, and stops when the client has gone
  C: text     reads one line from the client (the text is what the test expects)
  TEXT        reads the message text up to its closing "." line, whatever its length
  SLOWTEXT    the same at a crawl: 4 KB at a time with a pause between reads, writing the count
              of text bytes taken from the socket so far to the --count file after each read
              (with a small --receive-buffer the client's kernel cannot send far ahead)
  SLEEP: s    waits s seconds before going on (a server slow to answer)
  TLS         makes the TLS handshake as the server ("TLS failed" names the expected failure)
  CLOSE       closes the connection at once
  HANG        sends nothing more and waits until the client goes
When the script is done, every further line is answered with "500 unexpected" until the client
closes. The log gets one entry per event in the script's own form: "S: ..." for what was sent,
"C: ..." for every line read (with " [no CRLF]" when it did not end in CR LF), "TLS" or
"TLS failed", "DRIP: ...", "TEXT <n> lines" (also for SLOWTEXT), "SLEEP: s", "CLOSE", "HANG", and "EOF" or "TIMEOUT" when a
line was expected but none came. A test compares the log with the script to check the whole conversation.
"""
import argparse
import socket
import ssl
import time

TIMEOUT_SECONDS = 20


class Peer:
    def __init__(self, connection, log):
        self.socket = connection
        self.buffer = b""
        self.log = log

    def note(self, entry):
        self.log.write(entry + "\n")
        self.log.flush()

    def send(self, text):
        self.socket.sendall(text.encode("utf-8") + b"\r\n")
        self.note("S: " + text)

    def drip(self, text):
        self.note("DRIP: " + text)
        try:
            for byte in text.encode("utf-8") + b"\r\n":
                self.socket.sendall(bytes([byte]))
                time.sleep(0.1)
        except OSError:
            return False
        return True

    def read_line(self):
        while b"\n" not in self.buffer:
            data = self.socket.recv(65536)
            if not data:
                return None
            self.buffer += data
        line, _, self.buffer = self.buffer.partition(b"\n")
        text = line.decode("utf-8", "replace")
        if text.endswith("\r"):
            return text[:-1]
        return text + " [no CRLF]"

    def expect_line(self):
        try:
            line = self.read_line()
        except socket.timeout:
            self.note("TIMEOUT")
            return False
        except (OSError, ssl.SSLError):
            line = None
        if line is None:
            self.note("EOF")
            return False
        self.note("C: " + line)
        return True

    def read_text(self, slow=None):
        count = 0
        received = len(self.buffer)
        try:
            while True:
                while slow is not None and b"\n" not in self.buffer:
                    data = self.socket.recv(4096)
                    if not data:
                        break
                    self.buffer += data
                    received += len(data)
                    slow.seek(0)
                    slow.write(b"%020d" % received)
                    slow.flush()
                    time.sleep(0.01)
                line = self.read_line()
                if line is None:
                    self.note("EOF")
                    return False
                if line == ".":
                    self.note("TEXT %d lines" % count)
                    return True
                count += 1
        except (socket.timeout, OSError, ssl.SSLError):
            self.note("EOF")
            return False

    def start_tls(self, context):
        try:
            self.socket = context.wrap_socket(self.socket, server_side=True)
            self.note("TLS")
            return True
        except (ssl.SSLError, OSError):
            self.note("TLS failed")
            return False

    def hang(self):
        self.note("HANG")
        try:
            while self.socket.recv(65536):
                pass
        except (OSError, ssl.SSLError):
            pass

    def answer_the_rest(self):
        try:
            while True:
                line = self.read_line()
                if line is None:
                    return
                self.note("C: " + line)
                self.send("500 unexpected")
        except (OSError, ssl.SSLError):
            return


def play(peer, script, context, count_file):
    for entry in script:
        if entry.startswith("S: "):
            peer.send(entry[3:])
        elif entry.startswith("DRIP: "):
            if not peer.drip(entry[6:]):
                return
        elif entry.startswith("C: "):
            if not peer.expect_line():
                return
        elif entry == "TEXT":
            if not peer.read_text():
                return
        elif entry == "SLOWTEXT":
            with open(count_file, "wb") as slow:
                if not peer.read_text(slow):
                    return
        elif entry.startswith("SLEEP: "):
            peer.note(entry)
            time.sleep(float(entry[7:]))
        elif entry in ("TLS", "TLS failed"):
            if not peer.start_tls(context):
                return
        elif entry == "CLOSE":
            peer.note("CLOSE")
            peer.socket.close()
            return
        elif entry == "HANG":
            peer.hang()
            return
        else:
            raise ValueError("unknown script entry: " + entry)
    peer.answer_the_rest()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--receive-buffer", type=int)
    parser.add_argument("--count")
    args = parser.parse_args()

    with open(args.script, encoding="utf-8") as file:
        script = file.read().splitlines()
    context = None
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if args.receive_buffer:
        # Set before listening, so that the window offered in the handshake is small too.
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, args.receive_buffer)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(TIMEOUT_SECONDS)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    connection, _ = listener.accept()
    connection.settimeout(TIMEOUT_SECONDS)
    with open(args.log, "w", encoding="utf-8") as log:
        play(Peer(connection, log), script, context, args.count)


if __name__ == "__main__":
    main()
