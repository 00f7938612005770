#pragma once

#include "mailsettings/profiles/MailServerItem.h"
#include "platform/Result.h"

#include <QList>
#include <QString>

namespace mv {

// A package passed over while the list was built, and why. The list does not show it (a package
// that is no profile is simply not offered); it is reported for logs, tools and tests.
struct LeftOutPackage
{
    QString path;
    Failure reason;
};

// The line that reports a package left out: "The server profile "<path>" is left out of the
// server list: <reason>".
QString leftOutServerText(const LeftOutPackage& leftOut);

// Where the profiles' pictures are unpacked: "Servers" below the working folder.
QString serverUnpackFolder(const QString& workingFolder);

// Entry 0 of every list: no server, port 25, "Custom SMTP Server", no picture, authentication,
// no secure connection, the user name without the server name.
MailServerItem customServerItem();

// The server list: the custom server first, then one entry per profile package, sorted by
// description (without regard to letter case, then by package file name) so that the tiles keep
// their order from run to run.
//
// Packages are the regular files directly in moduleFolder whose name ends in ".TPK" in any letter
// case (the "Templates" folder below it is not looked into), taken in order of their names. A
// package is a profile when it is a cabinet holding "server.xml" at its top level (the name in
// any letter case) that readServerDescription accepts and whose entries all unpack. A profile's
// package is unpacked into serverUnpackFolder (made with mode 0700 when missing; nothing is
// written outside it, see Cabinet::extractAll), except its "server.xml", which is read from the
// package, and names of the form "logo" N ".gif", which would replace the picture of another
// profile. Its "logo.gif" (top level, any letter case) is then renamed "logo" N ".gif", N being
// the number of entries in the list before it plus one (the first profile gets "logo2.gif"); a
// picture of that name left by an earlier run is deleted first, so a profile without a picture
// names a file that does not exist. The picture's bytes are kept in the entry (up to 1 MiB; a
// larger picture is deleted and the tile stays empty).
//
// Errors: none reach the caller. A file that cannot be opened or is not a cabinet, a package
// without "server.xml", a description that is not well-formed, has another root or holds a value
// of the wrong kind, a damaged package, a name that leaves the folder, and an unpack folder that
// cannot be used each leave that package out (listed in leftOut when given, else reported with
// qWarning and leftOutServerText, so that a package that does not appear leaves a trace); the
// rest of the list is still built. A package that would unpack to more than
// Cabinet::MaxExtractedBytes is "too large to unpack", not damaged.
QList<MailServerItem> buildServerCatalogue(const QString& moduleFolder,
                                           const QString& workingFolder,
                                           QList<LeftOutPackage>* leftOut = nullptr);

// The composer's server list (ServerList), built the first time the mail settings dialog is
// opened and kept while the composer lives: a later opening neither unpacks nor reads any package
// again, and packages added or changed meanwhile are seen by the next composer.
class ServerCatalogue
{
  public:
    // BuildServerCatalogue: builds the list on the first call, returns it unchanged afterwards.
    // The packages left out are kept (leftOut) and reported with qWarning.
    const QList<MailServerItem>& build(const QString& moduleFolder, const QString& workingFolder);

    bool isBuilt() const { return m_built; }
    // The list; empty until built.
    const QList<MailServerItem>& servers() const { return m_servers; }
    const QList<LeftOutPackage>& leftOut() const { return m_leftOut; }
    // The entry to point out for the address typed (suggestedServer), or -1.
    int suggestionFor(const QString& address) const;

    // FreeServerList: forgets the list; the next build reads the packages again.
    void clear();

  private:
    bool m_built = false;
    QList<MailServerItem> m_servers;
    QList<LeftOutPackage> m_leftOut;
};

} // namespace mv
