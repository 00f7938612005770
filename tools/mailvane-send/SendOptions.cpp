/*
 * Turns the arguments of mailvane-send into ParsedSendOptions. A QCommandLineParser knows every
 * option and parses the arguments with a program name put in front. --help or --list-templates
 * ends the parse at once, with no further checks. Otherwise the values fill SendOptions.
 * checkCombination then refuses missing or clashing options, before --size, --quality and
 * --dry-run are read and checked. Each error becomes a Failure that carries only the text.
 */
#include "tools/mailvane-send/SendOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

namespace mv {

namespace {

//: The options, the words in capitals and the program names are typed as they are.
const char* const kUsage = QT_TRANSLATE_NOOP(
    "mv::SendOptions",
    "Usage: mailvane-send --to ADDRESSES [--cc ADDRESSES] --subject TEXT\n"
    "                     [--template NAME | --html FILE]\n"
    "                     [--as-is | --size WIDTHxHEIGHT [--quality Q]] [--keep-location]\n"
    "                     [--fit]\n"
    "                     [--dry-run FILE]\n"
    "                     PHOTO...\n"
    "       mailvane-send --list-templates\n"
    "\n"
    "Sends photos in an HTML e-mail with the account set up with mailvane-config.\n"
    "\n"
    "  --to ADDRESSES     recipients, separated by commas: \"Ann Lee <ann@example.org>, "
    "bob@x.org\"\n"
    "  --cc ADDRESSES     recipients of a copy\n"
    "  --subject TEXT     the subject\n"
    "  --template NAME    the design of the message, by its name in the composer's template\n"
    "                     list (see --list-templates): the photos go into it with their\n"
    "                     facts, its own pictures go with the message. Without --template and\n"
    "                     --html the photos are shown one after the other (\"Blank\").\n"
    "  --list-templates   list the templates: one a line, the name and, after a tab, its file;\n"
    "                     packages left out of the list are named on standard error\n"
    "  --html FILE        the body, an HTML file (UTF-8, or as its byte order mark says); a\n"
    "                     picture whose src names a photo by its file name (\"a.jpg\",\n"
    "                     \"photos/a.jpg\") shows that photo. Only the photos it shows are\n"
    "                     sent; the others, and pictures it shows that are no photo, are\n"
    "                     named in a warning.\n"
    "  --as-is            send the photos as they are (the default); photos that are neither\n"
    "                     JPEG nor GIF are converted to JPEG. Damaged photos, and photos\n"
    "                     that claim more than 100 megapixels, are refused.\n"
    "  --size WxH         scale the photos down to fit W x H pixels and send them as JPEG\n"
    "  --quality Q        JPEG quality of the scaled photos, 0 to 100 (default 80)\n"
    "  --keep-location    scaled photos keep where they were taken (their GPS position),\n"
    "                     which they otherwise leave out; photos sent as is keep it always\n"
    "  --fit              when the message is larger than the server takes (its SIZE, or the\n"
    "                     limit its profile publishes), send the photos smaller until it fits:\n"
    "                     the largest first, then at a lower JPEG quality\n"
    "  --dry-run FILE     write the message to FILE (\"-\": standard output) as it would be\n"
    "                     sent, and send nothing\n"
    "  -h, --help         show this text\n"
    "\n"
    "A server whose profile signs in with OAuth2 (Gmail, Outlook, ...) is logged on to with the\n"
    "sign-in stored by the mail settings, renewed as needed. mailvane-send cannot open a browser\n"
    "to sign in: without a stored sign-in, sign in once in the composer's mail settings.\n"
    "\n"
    "Progress is shown on a terminal; Ctrl-C stops at once. The exit status is 0 when the\n"
    "message was sent (or written), 1 when anything failed or Ctrl-C stopped it, 2 for a wrong\n"
    "command line (or a template name that is not in the list).\n");

// The whole trimmed text must be 1 to 5 digits, "x" or "X", then 1 to 5 digits. "800x600" and "
// 800X600 " give 800 by 600, while "800 x 600" and "123456x1" fail.
bool parseSize(const QString& text, QSize* size)
{
    // Static, so the pattern is compiled only once. The anchors keep text before or after the size
    // from matching.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    *size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    // The pattern allows "0x600", so a zero side is refused here, after *size has already been
    // written.
    return size->width() > 0 && size->height() > 0;
}

// Returns the text of the first rule broken, in this fixed order, or an empty text when all hold.
// It tests isSet, so an option given with an empty value still counts as given.
QString checkCombination(const QCommandLineParser& parser, const SendOptions& options)
{
    if (!parser.isSet(QStringLiteral("to")))
        return QCoreApplication::translate("mv::SendOptions", "--to is required");
    if (!parser.isSet(QStringLiteral("subject")))
        return QCoreApplication::translate("mv::SendOptions", "--subject is required");
    if (parser.isSet(QStringLiteral("as-is")) && parser.isSet(QStringLiteral("size")))
        return QCoreApplication::translate("mv::SendOptions",
                                           "--as-is and --size exclude each other");
    // --quality only reaches scaled photos, and only --size scales them.
    if (parser.isSet(QStringLiteral("quality")) && !parser.isSet(QStringLiteral("size")))
        return QCoreApplication::translate("mv::SendOptions", "--quality needs --size");
    if (parser.isSet(QStringLiteral("template")) && parser.isSet(QStringLiteral("html")))
        return QCoreApplication::translate("mv::SendOptions",
                                           "--template and --html exclude each other");
    // A name made only of blanks, such as "--template ' '", counts as no name.
    if (parser.isSet(QStringLiteral("template")) && options.templateName.trimmed().isEmpty())
        return QCoreApplication::translate("mv::SendOptions", "--template needs a name");
    // A design makes a message of its own; "Blank" needs something to show.
    if (options.photos.isEmpty() && options.htmlFile.isEmpty() &&
        (options.templateName.isEmpty() || options.templateName == u"Blank"))
        return QCoreApplication::translate("mv::SendOptions", "no photo given");
    return {};
}

// Wraps an error text in a Failure whose second member is left empty.
Failure fail(const QString& error)
{
    return Failure{error, {}};
}

} // namespace

// kUsage is only marked with QT_TRANSLATE_NOOP under the "mv::SendOptions" context. It is
// translated here, when called, so it follows the translation that is installed.
QString sendUsage()
{
    return QCoreApplication::translate("mv::SendOptions", kUsage);
}

Result<ParsedSendOptions> parseSendOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    // A single dash still names a long option, so "-to" is read as "--to" and not as the letters t
    // and o.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({
        {QStringLiteral("to"), {}, QStringLiteral("addresses")},
        {QStringLiteral("cc"), {}, QStringLiteral("addresses")},
        {QStringLiteral("subject"), {}, QStringLiteral("text")},
        {QStringLiteral("html"), {}, QStringLiteral("file")},
        {QStringLiteral("template"), {}, QStringLiteral("name")},
        {QStringLiteral("list-templates"), {}},
        {QStringLiteral("as-is"), {}},
        {QStringLiteral("size"), {}, QStringLiteral("size")},
        {QStringLiteral("quality"), {}, QStringLiteral("quality")},
        {QStringLiteral("keep-location"), {}},
        {QStringLiteral("fit"), {}},
        {QStringLiteral("dry-run"), {}, QStringLiteral("file")},
        {{QStringLiteral("h"), QStringLiteral("help")}, {}},
    });
    // parse, unlike process, returns the error instead of ending the program. QCommandLineParser
    // skips the first element as the program name, so one is put in front.
    if (!parser.parse(QStringList{QStringLiteral("mailvane-send")} + arguments))
        return fail(parser.errorText());
    ParsedSendOptions parsed;
    // --help goes before every other check, so "--help --as-is --size 1x1" still shows the help.
    // Only a parse error, such as an unknown option, comes before it.
    if (parser.isSet(QStringLiteral("help"))) {
        parsed.help = true;
        return parsed;
    }
    // Returns before checkCombination, so --list-templates needs neither --to nor --subject.
    if (parser.isSet(QStringLiteral("list-templates"))) {
        parsed.listTemplates = true;
        return parsed;
    }
    SendOptions& options = parsed.options;
    options.to = parser.values(QStringLiteral("to")).join(QStringLiteral(", "));
    options.cc = parser.values(QStringLiteral("cc")).join(QStringLiteral(", "));
    options.subject = parser.value(QStringLiteral("subject"));
    options.htmlFile = parser.value(QStringLiteral("html"));
    options.templateName = parser.value(QStringLiteral("template"));
    options.dryRunFile = parser.value(QStringLiteral("dry-run"));
    options.keepLocation = parser.isSet(QStringLiteral("keep-location"));
    options.fit = parser.isSet(QStringLiteral("fit"));
    options.photos = parser.positionalArguments();
    // Runs before --size and --quality are read. "--quality 500" without --size therefore reports
    // "--quality needs --size", not the range.
    if (const QString error = checkCombination(parser, options); !error.isEmpty())
        return fail(error);
    if (parser.isSet(QStringLiteral("size"))) {
        // Cleared before the size is checked; a bad size returns a failure anyway.
        options.asIs = false;
        if (!parseSize(parser.value(QStringLiteral("size")), &options.size))
            return fail(QCoreApplication::translate(
                            "mv::SendOptions", "--size '%1' is not WIDTHxHEIGHT, such as 800x600")
                            .arg(parser.value(QStringLiteral("size"))));
    }
    if (parser.isSet(QStringLiteral("quality"))) {
        bool ok = false;
        // Trimming accepts " 90 ". toInt refuses "85.5" and "80%", and the range test refuses
        // "101".
        options.quality = parser.value(QStringLiteral("quality")).trimmed().toInt(&ok);
        if (!ok || options.quality < 0 || options.quality > 100)
            return fail(QCoreApplication::translate(
                            "mv::SendOptions", "--quality '%1' is not a whole number from 0 to 100")
                            .arg(parser.value(QStringLiteral("quality"))));
    }
    // Only an explicitly empty value, such as "--dry-run ''", reaches this test, since a missing
    // value is a parse error.
    if (parser.isSet(QStringLiteral("dry-run")) && options.dryRunFile.isEmpty())
        return fail(QCoreApplication::translate("mv::SendOptions", "--dry-run needs a file name"));
    return parsed;
}

} // namespace mv
