"""A real SMTP server (Debian's aiosmtpd) on the loopback interface that keeps what it receives.

Usage: aiosmtpd_server.py --mode plain|starttls|tls --folder DIR [--cert PEM --key PEM]
                          [--user NAME --password WORD [--mechanism LOGIN|PLAIN]]
                          [--oauth INTROSPECT-URL [--mechanism XOAUTH2|OAUTHBEARER]]
                          [--answer-delay SECONDS] [--size-limit BYTES]

Prints "PORT <n>" and serves until terminated. Every message accepted is written to DIR as
message-<n>.eml (the text as received after DATA, dot-stuffing undone by the server) and
message-<n>.json (envelope sender and recipients, the logon, whether the connection was
encrypted and with which protocol). With --answer-delay the message is kept at once and the 250
after the final "." comes that many seconds later (a server that checks a message slowly).
With --size-limit the EHLO reply announces "SIZE BYTES" (RFC 1870) and larger messages are
refused; without it aiosmtpd's own limit of 33554432 applies.
  plain     no encryption, no logon offered
  starttls  STARTTLS offered and required before AUTH and MAIL; logon required
  tls       TLS from the first byte (implicit TLS); logon required
With --oauth the logon is XOAUTH2 and OAUTHBEARER only (also without TLS): the bearer token is
checked with the test OAuth2 server's introspection URL and must belong to the user named. A
refused token gets the error challenge of the mechanism (334 and a JSON status); the client's
answer must be an empty line (XOAUTH2) or ^A (OAUTHBEARER), then 535 follows, else 501.
"""
import argparse
import asyncio
import json
import os
import ssl
import urllib.parse
import urllib.request
from base64 import b64decode

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
    answer_delay = 0.0

    def __init__(self, folder):
        self.folder = folder
        self.count = 0
        self.logins = {}

    def authenticator(self, user, password):
        def authenticate(server, session, envelope, mechanism, auth_data):
            if not isinstance(auth_data, LoginPassword):
                return AuthResult(success=False, handled=False)
            ok = auth_data.login.decode() == user and auth_data.password.decode() == password
            if ok:
                self.logins[id(session)] = [mechanism, auth_data.login.decode()]
            # handled=False: the server itself answers a failure with 535.
            return AuthResult(success=ok, handled=False)
        return authenticate

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "message-%d" % self.count)
        with open(base + ".eml", "wb") as file:
            file.write(envelope.content)
        ssl_object = server.transport.get_extra_info("ssl_object")
        facts = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "mail_options": envelope.mail_options,
            "auth": self.logins.get(id(session)),
            "tls": ssl_object.version() if ssl_object else None,
        }
        with open(base + ".json", "w", encoding="utf-8") as file:
            json.dump(facts, file)
        if self.answer_delay:
            await asyncio.sleep(self.answer_delay)
        return "250 2.0.0 Message accepted"


class OAuthRecorder(Recorder):
    """A Recorder whose logons are OAuth2 bearer tokens (aiosmtpd offers every auth_ method)."""

    def __init__(self, folder, introspect_url):
        super().__init__(folder)
        self.introspect_url = introspect_url

    def token_user(self, token):
        url = self.introspect_url + "?" + urllib.parse.urlencode({"token": token})
        with urllib.request.urlopen(url, timeout=10) as answer:
            facts = json.load(answer)
        return facts.get("user") if facts.get("active") else None

    async def logon(self, server, args, mechanism, parse, error_answer):
        try:
            blob = b64decode(args[1], validate=True) if len(args) > 1 else b""
            user, token = parse(blob)
        except Exception:
            await server.push("501 5.5.2 Unreadable %s response" % mechanism)
            return AuthResult(success=False, handled=True)
        if self.token_user(token) == user:
            self.logins[id(server.session)] = [mechanism, user]
            return AuthResult(success=True, handled=False)
        answer = await server.challenge_auth(json.dumps(
            {"status": "401", "schemes": "bearer", "scope": "https://mail.test/"}))
        if answer != error_answer:
            await server.push("501 5.5.2 Wrong answer to the error challenge")
            return AuthResult(success=False, handled=True)
        return AuthResult(success=False, handled=False)

    async def auth_XOAUTH2(self, server, args):
        def parse(blob):
            fields = dict(part.split("=", 1) for part in blob.decode().split("\x01") if part)
            return fields["user"], fields["auth"].removeprefix("Bearer ")
        return await self.logon(server, args, "XOAUTH2", parse, b"")

    async def auth_OAUTHBEARER(self, server, args):
        def parse(blob):
            header, *pairs = blob.decode().split("\x01")
            kind, authzid, rest = header.split(",", 2)
            assert kind == "n" and authzid.startswith("a=") and rest == ""
            user = authzid[2:].replace("=2C", ",").replace("=3D", "=")
            fields = dict(pair.split("=", 1) for pair in pairs if pair)
            assert fields["host"] and fields["port"].isdigit()
            return user, fields["auth"].removeprefix("Bearer ")
        return await self.logon(server, args, "OAUTHBEARER", parse, b"\x01")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["plain", "starttls", "tls"], required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--mechanism", choices=["LOGIN", "PLAIN", "XOAUTH2", "OAUTHBEARER"])
    parser.add_argument("--oauth")
    parser.add_argument("--answer-delay", type=float, default=0.0)
    parser.add_argument("--size-limit", type=int)
    args = parser.parse_args()

    recorder = OAuthRecorder(args.folder, args.oauth) if args.oauth else Recorder(args.folder)
    recorder.answer_delay = args.answer_delay
    context = None
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)

    options = {"hostname": "server.test", "enable_SMTPUTF8": True}
    if args.size_limit:
        options["data_size_limit"] = args.size_limit
    if args.user:
        options["authenticator"] = recorder.authenticator(args.user, args.password)
        options["auth_required"] = True
        if args.mechanism:
            options["auth_exclude_mechanism"] = [m for m in ("LOGIN", "PLAIN") if m != args.mechanism]
    if args.oauth:
        options["auth_required"] = True
        options["auth_require_tls"] = False
        oauth = ("XOAUTH2", "OAUTHBEARER")
        options["auth_exclude_mechanism"] = ["LOGIN", "PLAIN"] + [
            m for m in oauth if args.mechanism and m != args.mechanism]
    if args.mode == "starttls":
        options.update(tls_context=context, require_starttls=True)
    elif args.mode == "tls":
        # On an implicit-TLS socket aiosmtpd does not know that TLS is on.
        options["auth_require_tls"] = False

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        lambda: SMTP(recorder, **options), "127.0.0.1", 0,
        ssl=context if args.mode == "tls" else None))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    main()
