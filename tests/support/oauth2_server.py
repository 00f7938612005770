"""An OAuth2 authorization server for tests, on the loopback interface, with PKCE (RFC 7636).

Usage: oauth2_server.py [--expires-in SECONDS]

Prints "PORT <n>" and serves until terminated. The "browser" is any HTTP client: the
authorization endpoint signs the user in at once and redirects to the client's loopback
redirect with a code (or with an error for a client it does not know).
  GET  /authorize   response_type=code, client_id, redirect_uri (http://127.0.0.1:<port>/...),
                    state, code_challenge, code_challenge_method=S256, [login_hint]
  POST /token       grant_type=authorization_code (code, redirect_uri, client_id,
                    code_verifier) or grant_type=refresh_token (refresh_token, client_id)
  POST /revoke      token=<refresh token>: it and its access tokens stop working (RFC 7009)
  GET  /introspect  token=<access token>: {"active": bool, "user": ...} (for the SMTP server)
  GET  /stats       {"refreshes": n, "codes": n}
Clients: "mailvane-test" is known everywhere; "mailvane-no-token" is let through the
authorization endpoint but refused at the token endpoint; every other id is refused at once.
Refusals carry descriptions with control characters, as a hostile or broken server might.
"""
import argparse
import base64
import hashlib
import json
import secrets
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlencode, urlsplit

KNOWN = "mailvane-test"
REFUSED_AT_TOKEN = "mailvane-no-token"
HOSTILE_DESCRIPTION = "Client \x1b[31munknown\r\nPassword:\x07 "


class State:
    def __init__(self, expires_in):
        self.expires_in = expires_in
        self.codes = {}      # code -> facts of the authorization request
        self.access = {}     # access token -> (refresh token, user, expiry)
        self.refresh = {}    # refresh token -> user
        self.revoked = set()
        self.refreshes = 0
        self.codes_issued = 0


def s256(verifier):
    digest = hashlib.sha256(verifier.encode("ascii")).digest()
    return base64.urlsafe_b64encode(digest).rstrip(b"=").decode("ascii")


class Handler(BaseHTTPRequestHandler):
    state = None

    def log_message(self, *args):
        pass

    def send_json(self, status, body):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)

    def redirect(self, target, fields):
        separator = "&" if "?" in target else "?"
        self.send_response(302)
        self.send_header("Location", target + separator + urlencode(fields))
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        url = urlsplit(self.path)
        query = {k: v[0] for k, v in parse_qs(url.query).items()}
        if url.path == "/authorize":
            return self.authorize(query)
        if url.path == "/introspect":
            facts = self.state.access.get(query.get("token", ""))
            active = bool(facts) and facts[2] > time.time() and facts[0] not in self.state.revoked
            return self.send_json(200, {"active": active, "user": facts[1] if active else None})
        if url.path == "/stats":
            return self.send_json(200, {"refreshes": self.state.refreshes,
                                        "codes": self.state.codes_issued})
        self.send_json(404, {"error": "not_found"})

    def authorize(self, query):
        redirect_uri = query.get("redirect_uri", "")
        if not redirect_uri.startswith("http://127.0.0.1:"):
            return self.send_json(400, {"error": "invalid_request"})
        if query.get("client_id") not in (KNOWN, REFUSED_AT_TOKEN):
            return self.redirect(redirect_uri, {"error": "unauthorized_client",
                                                "error_description": HOSTILE_DESCRIPTION,
                                                "state": query.get("state", "")})
        if query.get("response_type") != "code" or query.get("code_challenge_method") != "S256" \
                or not query.get("code_challenge"):
            return self.redirect(redirect_uri, {"error": "invalid_request",
                                                "state": query.get("state", "")})
        code = secrets.token_urlsafe(24)
        self.state.codes[code] = {
            "client_id": query["client_id"], "redirect_uri": redirect_uri,
            "challenge": query["code_challenge"], "user": query.get("login_hint", "user"),
        }
        self.state.codes_issued += 1
        self.redirect(redirect_uri, {"code": code, "state": query.get("state", "")})

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        form = {k: v[0] for k, v in parse_qs(self.rfile.read(length).decode()).items()}
        path = urlsplit(self.path).path
        if path == "/token":
            return self.token(form)
        if path == "/revoke":
            self.state.revoked.add(form.get("token", ""))
            return self.send_json(200, {})
        self.send_json(404, {"error": "not_found"})

    def issue(self, refresh_token, user):
        access_token = secrets.token_urlsafe(24)
        self.state.access[access_token] = (refresh_token, user,
                                           time.time() + self.state.expires_in)
        return {"access_token": access_token, "token_type": "Bearer",
                "expires_in": self.state.expires_in, "refresh_token": refresh_token}

    def token(self, form):
        if form.get("client_id") != KNOWN:
            return self.send_json(401, {"error": "invalid_client",
                                        "error_description": HOSTILE_DESCRIPTION})
        grant = form.get("grant_type")
        if grant == "authorization_code":
            facts = self.state.codes.pop(form.get("code", ""), None)  # a code is used once
            if not facts or facts["redirect_uri"] != form.get("redirect_uri") \
                    or facts["client_id"] != form.get("client_id"):
                return self.send_json(400, {"error": "invalid_grant",
                                            "error_description": "Unknown code."})
            if s256(form.get("code_verifier", "")) != facts["challenge"]:
                return self.send_json(400, {"error": "invalid_grant",
                                            "error_description": "code_verifier does not match."})
            refresh_token = secrets.token_urlsafe(32)
            self.state.refresh[refresh_token] = facts["user"]
            return self.send_json(200, self.issue(refresh_token, facts["user"]))
        if grant == "refresh_token":
            refresh_token = form.get("refresh_token", "")
            if refresh_token not in self.state.refresh or refresh_token in self.state.revoked:
                return self.send_json(400, {"error": "invalid_grant",
                                            "error_description": "Token has been revoked."})
            self.state.refreshes += 1
            return self.send_json(200, self.issue(refresh_token, self.state.refresh[refresh_token]))
        self.send_json(400, {"error": "unsupported_grant_type"})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--expires-in", type=int, default=3600)
    args = parser.parse_args()
    Handler.state = State(args.expires_in)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
