/*
 * Turns a cabinet's stored entry names into relative paths joined with "/", and checks such paths
 * again before any file is touched. A refused name becomes a Failure whose detail is a short
 * reason. cabinetEntryPath produces exactly the form that confinedPathElements accepts, so a path
 * passes the second check only if it could have come from the first.
 */
#include "platform/cabinet/CabinetEntryPath.h"

#include <QCoreApplication>

namespace mv {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool startsWithDriveLetter(const QString& name)
{
    // Only ASCII letters count, so "é:x" is not taken for a drive letter and goes on to the
    // element checks.
    return name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).unicode() < 128 &&
           name.at(0).isLetter();
}

Failure refused(const QString& storedName, const char* why)
{
    return Failure{QCoreApplication::translate(
                       "mv::Cabinet", "The entry \"%1\" would be written outside its folder.")
                       .arg(storedName),
                   QString::fromLatin1(why)};
}

} // namespace

Result<QString> cabinetEntryPath(const QString& storedName)
{
    if (storedName.isEmpty())
        return refused(storedName, "empty name");
    if (isSeparator(storedName.front()))
        return refused(storedName, "absolute name");
    if (startsWithDriveLetter(storedName))
        return refused(storedName, "drive letter");
    if (isSeparator(storedName.back()))
        return refused(storedName, "names a folder, not a file");

    QStringList elements;
    qsizetype start = 0;
    // i runs one past the end so the last element is handled too: "a\.\b/c" gives the elements a,
    // b and c, and so "a/b/c".
    for (qsizetype i = 0; i <= storedName.size(); ++i) {
        if (i < storedName.size() && !isSeparator(storedName.at(i)))
            continue;
        const QString element = storedName.mid(start, i - start);
        start = i + 1;
        // ".." is refused before empty and "." elements are skipped, so "a\..\b" fails even though
        // it would stay inside the folder.
        if (element == u"..")
            return refused(storedName, "\"..\" element");
        if (element.isEmpty() || element == u".")
            continue;
        elements.append(element);
    }
    if (elements.isEmpty())
        return refused(storedName, "names no file");
    return elements.join(QLatin1Char('/'));
}

QStringList confinedPathElements(const QString& relativePath)
{
    // A leading "/" shows up as an empty first element, and a backslash can never appear in
    // cabinetEntryPath's output, so both are refused below.
    if (relativePath.isEmpty() || startsWithDriveLetter(relativePath))
        return {};
    const QStringList elements = relativePath.split(QLatin1Char('/'));
    for (const QString& element : elements) {
        if (element.isEmpty() || element == u"." || element == u".." ||
            element.contains(QLatin1Char('\\')))
            return {};
    }
    return elements;
}

} // namespace mv
