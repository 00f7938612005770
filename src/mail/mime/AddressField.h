#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace mv {

struct MailAddress
{
    QString displayName; // without quotes; empty when the entry has none
    QString address;     // the bare address, without angle brackets
};

// Cuts the text of an address field into one token per recipient: at every comma and line
// break; blanks and line breaks at the start of a token are skipped, blanks at its end stay
// part of it; empty tokens are dropped. A span in single or double quotes is not cut, so
// "\"Lee, Ann\" <ann@x.org>" stays one token. A quote opens such a span only at the start of
// a token or after a blank, and only when it is closed later: the apostrophe of
// "O'Brien <ob@x.org>, bob@y.org" is a letter, not the start of a span that would swallow the
// next recipient.
QStringList tokenizeAddressField(const QString& text);

// Where the address of a token sits: the last "<" outside quoted spans (quotes as in
// tokenizeAddressField) and the first ">" after it; -1 each when there is no such pair.
// `stray` is set when a ">" outside quotes comes before the first "<", or one kind of bracket
// has no partner. A quoted display name may hold angle brackets of its own:
// ""Ann <ann@x.org>" <bob@y.org>" is bob's, the final pair names the recipient.
struct AddressBrackets
{
    qsizetype open = -1;
    qsizetype close = -1;
    bool stray = false;

    bool found() const { return open >= 0 && close > open; }
};
AddressBrackets findAddressBrackets(const QString& token);

// Takes one token apart: "Ann Lee <ann@x.org>" gives the name "Ann Lee" and the address
// "ann@x.org"; the address is what the final angle brackets hold (findAddressBrackets); a name
// in quotes loses them (with backslash escapes undone in double quotes); a token without
// angle brackets is an address without a name.
MailAddress parseMailAddress(const QString& token);

// One entry of a From, To or Cc header: "\"Ann Lee\" <ann@x.org>" for a printable ASCII name
// (backslash before every backslash and double quote), encoded words and " <address>" for
// any other name, the address alone when there is no name; in the From line a missing name is
// replaced by the address, quoted. Control characters become blanks.
QByteArray formatMailAddress(const MailAddress& entry, bool fromLine);

// Entries joined by ", ".
QByteArray formatAddressList(const QList<MailAddress>& entries);

} // namespace mv
