#pragma once

#include <QString>

// The mail servers of the tests, all on 127.0.0.1 and run with Debian's Python:
// - aiosmtpd_server.py, a real SMTP server (aiosmtpd) that keeps what it receives;
// - scripted_smtp_server.py, which says exactly the replies a test scripts, to reach the
//   answers a real server rarely gives;
// - oauth2_server.py, a sign-in server with PKCE and token introspection;
// - read_received.py, which reads a received message back with Python's email package.
// Each script's usage text says its arguments; PythonPeer (PythonPeer.h) runs them.
namespace testsupport {

QString aiosmtpdServerScript();
QString scriptedSmtpServerScript();
QString oauth2ServerScript();
QString readReceivedScript();

} // namespace testsupport
