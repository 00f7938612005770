"""A real SMTP server (Debian's aiosmtpd) on the loopback interface that keeps what it receives.

Usage: aiosmtpd_server.py --mode plain|starttls|tls --folder DIR [--cert PEM --key PEM]
                          [--user NAME --password WORD [--mechanism LOGIN|PLAIN]]

Prints "PORT <n>" and serves until terminated. Every message accepted is written to DIR as
message-<n>.eml (the text as received after DATA, dot-stuffing undone by the server) and
message-<n>.json (envelope sender and recipients, the logon, whether the connection was
encrypted and with which protocol).
  plain     no encryption, no logon offered
  starttls  STARTTLS offered and required before AUTH and MAIL; logon required
  tls       TLS from the first byte (implicit TLS); logon required
"""
import argparse
import asyncio
import json
import os
import ssl

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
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
        return "250 2.0.0 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["plain", "starttls", "tls"], required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--mechanism", choices=["LOGIN", "PLAIN"])
    args = parser.parse_args()

    recorder = Recorder(args.folder)
    context = None
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)

    options = {"hostname": "server.test", "enable_SMTPUTF8": True}
    if args.user:
        options["authenticator"] = recorder.authenticator(args.user, args.password)
        options["auth_required"] = True
        if args.mechanism:
            options["auth_exclude_mechanism"] = [m for m in ("LOGIN", "PLAIN") if m != args.mechanism]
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
