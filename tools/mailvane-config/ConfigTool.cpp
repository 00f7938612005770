/*
 * Runs the settings tool: it checks the command and its argument count, then lists, reads or
 * writes settings of the plugin store, stores passwords, or stores the pass phrase machine-wide,
 * with answers on the out stream and complaints on the err stream. run refuses a password path for
 * set, and a path that is not a password for set-password, before any store is opened. It then
 * creates and opens the store and handles OAuth2 client ids apart from the parameter tree. Any
 * std::exception from the store or the keyring is turned by fail into one line on err with status
 * 1. Secrets arrive only through the injected reader and are wiped with ScopedWipe on every way
 * out.
 */
#include "tools/mailvane-config/ConfigTool.h"

#include "mail/oauth2/OAuth2ClientId.h"
#include "platform/WipeSecret.h"
#include "platform/registry/Registry.h"
#include "settings/PluginSettings.h"
#include "settings/SecretStore.h"
#include "settings/SettingsManager.h"

#include <QCoreApplication>

#include <ostream>
#include <stdexcept>

namespace mv {

namespace {

//: The words in quotes are what the tool prints; the options, the words in capitals and the
//: setting names are typed as they are.
const char* const kUsage = QT_TRANSLATE_NOOP(
    "mv::ConfigTool",
    "Usage: mailvane-config list\n"
    "       mailvane-config get BRANCH.NAME\n"
    "       mailvane-config set BRANCH.NAME VALUE\n"
    "       mailvane-config set-password [--clear] General.Password|General.SMTPPassword\n"
    "       mailvane-config set-passphrase\n"
    "       mailvane-config --help\n"
    "\n"
    "Settings are General.NAME (the account and the photo size) and Delivery.NAME (the\n"
    "connection: ConnectTimeout and ReplyTimeout in seconds, ExtraCAFile for a private CA).\n"
    "Window.Geometry is the composer's last size and place (set it to \"\" to forget it).\n"
    "OAuth2.PROVIDER.ClientId (get and set; PROVIDER as the server profile names it: Outlook,\n"
    "Microsoft365, Gmail) is the client id registered for signing in with OAuth2.\n"
    "list shows every setting (\"(not set)\" where nothing is stored); get prints one value\n"
    "(an empty line where nothing is stored). set converts VALUE to the setting's type:\n"
    "whole numbers, true/false/1/0 for yes-no settings, text as given; numbers that the\n"
    "setting cannot use (a port outside 1 to 65535, a time limit of 0) are refused.\n"
    "set-password reads the password from standard input and stores it in the desktop's\n"
    "keyring when one answers, else encrypted in the settings; an empty password is refused,\n"
    "--clear removes the stored one. Passwords are never shown, only \"(set)\" or \"(empty)\".\n"
    "set-passphrase reads a new pass phrase for the stored passwords from standard input and\n"
    "stores it for all users (needs the right to write the machine-wide settings); passwords\n"
    "stored before must then be set again.\n");

// Lets QString values go to m_out and m_err by converting them with toStdString, which yields
// UTF-8 bytes.
std::ostream& operator<<(std::ostream& stream, const QString& text)
{
    return stream << text.toStdString();
}

// Converts the typed text to the setting's type; nullopt means the text does not fit, and set then
// names what would have fitted. Yes-no values accept true, false, 1 or 0 in any letter case and
// with spaces around them. rtBinaryData, a branch, falls out of the switch to nullopt.
std::optional<Variant> parseValue(const ParameterItem& item, const QString& path,
                                  const QString& text)
{
    switch (item.parameterType()) {
    case rtBoolean: {
        const QString lower = text.trimmed().toLower();
        if (lower == QLatin1String("true") || lower == QLatin1String("1"))
            return Variant(true);
        if (lower == QLatin1String("false") || lower == QLatin1String("0"))
            return Variant(false);
        return std::nullopt;
    }
    case rtInteger: {
        bool ok = false;
        // toInt sets ok to false when the text does not parse or overflows int, so "99999999999"
        // is refused rather than wrapped.
        const int number = text.trimmed().toInt(&ok, 10);
        const std::optional<IntegerRange> range = integerRange(path);
        // The range is inclusive and only applies when integerRange knows the path: with lowest 1,
        // "0" gives nullopt, while a path without a range takes any int.
        if (!ok || (range && (number < range->lowest || number > range->highest)))
            return std::nullopt;
        return Variant(qint32(number));
    }
    case rtString:
        return Variant(text);
    case rtCurrency:
        return Variant(text).convertTo(VariantType::Currency);
    case rtFloat:
        return Variant(text).convertTo(VariantType::Double);
    case rtDate:
    case rtDateTime:
    case rtTime:
        return Variant(text).convertTo(VariantType::DateTime);
    case rtBinaryData:
        break;
    }
    return std::nullopt;
}

// Wording for the "is not %3" message after parseValue refuses. A ranged integer shows the range's
// own accepted text as it is, untranslated; every other type gets a generic phrase.
QString expected(const ParameterItem& item, const QString& path)
{
    switch (item.parameterType()) {
    case rtBoolean:
        return QCoreApplication::translate("mv::ConfigTool", "true, false, 1 or 0");
    case rtInteger:
        if (const std::optional<IntegerRange> range = integerRange(path))
            return QLatin1String(range->accepted);
        return QCoreApplication::translate("mv::ConfigTool", "a whole number");
    default:
        return QCoreApplication::translate("mv::ConfigTool", "a value");
    }
}

// Wherever the password lives: the store's cipher text (no need to decrypt it to see that there
// is one), else the keyring.
bool passwordIsSet(SettingsManager& store, const QString& path, const Variant& stored)
{
    // Any non-empty stored value counts as a password without being decrypted.
    if (!stored.isNull() && !stored.toString().isEmpty())
        return true;
    const std::unique_ptr<SecretStore> secrets = openSecretStore(store);
    // Without a keyring, an empty stored value means there is no password.
    if (!secrets->usesKeyring())
        return false;
    Result<QString> secret = secrets->read(path);
    // A failed keyring read is thrown so that run reports it after the setting's path, with status
    // 1.
    if (!secret)
        throw SecretStoreError(secret.error().toStdString());
    const bool set = !secret->isEmpty();
    // Only the yes-or-no answer leaves this function; the copy of the secret read from the keyring
    // is wiped first.
    wipeSecret(secret.value());
    return set;
}

// "set-password [--clear] PATH", the option before or after the setting.
struct PasswordCommand
{
    // True only when exactly one argument besides at most one --clear names a path that does not
    // start with "-".
    bool valid = false;
    bool clear = false;
    QString path;
};

// arguments[0] is the command itself, so only the rest are examined. ["set-password", "--clear",
// "General.Password"] gives one clear, two remaining arguments equal to 1 + 1, so it is valid with
// clear set. A doubled --clear, or no path at all, leaves it invalid. run calls this for every
// command but reads the result only for set-password.
PasswordCommand passwordCommand(const QStringList& arguments)
{
    PasswordCommand command;
    const QStringList rest = arguments.mid(1);
    const qsizetype clears = rest.count(QStringLiteral("--clear"));
    command.clear = clears == 1;
    if (rest.size() != 1 + clears || clears > 1)
        return command;
    for (const QString& argument : rest) {
        if (argument != QLatin1String("--clear"))
            command.path = argument;
    }
    // A path starting with "-" is an unknown option such as "--force", so it becomes a usage error
    // rather than an unknown setting.
    command.valid = !command.path.startsWith(QLatin1Char('-'));
    return command;
}

} // namespace

// The streams are held by reference, so the caller must keep them alive as long as the tool.
ConfigTool::ConfigTool(std::ostream& out, std::ostream& err, SecretReader readSecret)
    : m_out(out), m_err(err), m_readSecret(std::move(readSecret))
{
}

int ConfigTool::run(const QStringList& arguments)
{
    // value(0) gives an empty string when there are no arguments, which matches no command and
    // ends in usage.
    const QString command = arguments.value(0);
    const qsizetype count = arguments.size();
    // Asked for, the text is the answer rather than a complaint: standard output, success.
    if (count == 1 && (command == QLatin1String("--help") || command == QLatin1String("-h"))) {
        m_out << QCoreApplication::translate("mv::ConfigTool", kUsage);
        return 0;
    }
    const PasswordCommand password = passwordCommand(arguments);
    // Argument counts must match exactly, so "get A B" is a usage error (status 2), not a lookup.
    const bool known = (command == QLatin1String("list") && count == 1) ||
                       (command == QLatin1String("get") && count == 2) ||
                       (command == QLatin1String("set") && count == 3) ||
                       (command == QLatin1String("set-password") && password.valid) ||
                       (command == QLatin1String("set-passphrase") && count == 1);
    if (!known)
        return usage();
    // For set-password the path may come after --clear, so it is taken from the parsed command;
    // for list and set-passphrase it is empty.
    const QString path =
        command == QLatin1String("set-password") ? password.path : arguments.value(1);
    // Checked before any store is opened, so a refused command reads and writes nothing.
    if (command == QLatin1String("set") && isPasswordParameter(path))
        return fail(QCoreApplication::translate("mv::ConfigTool",
                                                "%1 holds a password: use set-password, which "
                                                "reads it from standard input")
                        .arg(path));
    if (command == QLatin1String("set-password") && !isPasswordParameter(path))
        return fail(QCoreApplication::translate("mv::ConfigTool", "%1 is not a password setting")
                        .arg(path));
    try {
        // The pass phrase goes straight to the machine-wide registry and needs no plugin store.
        if (command == QLatin1String("set-passphrase"))
            return setPassPhrase();
        const std::unique_ptr<SettingsManager> store = createPluginSettingsManager();
        openPluginStore(*store);
        if (command == QLatin1String("list"))
            return list(*store);
        // The client id of an OAuth2 sign-in lives beside the parameter tree.
        if (QString provider;
            isOAuth2ClientIdPath(path, &provider) &&
            (command == QLatin1String("get") || command == QLatin1String("set"))) {
            // Client ids are not in the parameter tree, so this comes before hasParameter. set
            // stores arguments[2] exactly as typed, without parsing; get prints the stored id, or
            // an empty line.
            if (command == QLatin1String("set"))
                storeOAuth2ClientId(*store, provider, arguments[2]);
            else
                m_out << storedOAuth2ClientId(*store, provider) << '\n';
            return 0;
        }
        // An unknown path is an error of the store (status 1), not of usage.
        if (!store->hasParameter(path))
            return fail(
                QCoreApplication::translate(
                    "mv::ConfigTool", "unknown setting '%1' (mailvane-config list shows them all)")
                    .arg(path));
        if (command == QLatin1String("get"))
            return get(*store, path);
        if (command == QLatin1String("set"))
            return set(*store, path, arguments[2]);
        // Only set-password is left here; the checks above have already made sure its path is a
        // password setting.
        return setPassword(*store, path, password.clear);
    } catch (const std::exception& failure) {
        // The store's own text, after the setting it concerns.
        const QString context = path.isEmpty() ? QString() : path + QStringLiteral(": ");
        // Covers failures of creating, opening, reading and writing the store and of the keyring,
        // for example "General.Password: " followed by the exception's text. For list the path is
        // empty, so no prefix is added.
        return fail(context + QString::fromUtf8(failure.what()));
    }
}

// Shared by list and get. A password is reported only as "(set)" or "(empty)", never read out. An
// empty result means nothing is stored, which list shows as "(not set)" and get as an empty line.
QString ConfigTool::display(SettingsManager& store, const QString& path)
{
    const Variant value = store.readParameter(path);
    if (isPasswordParameter(path))
        return passwordIsSet(store, path, value) ? QStringLiteral("(set)")
                                                 : QStringLiteral("(empty)");
    if (value.isNull() || value.isEmpty())
        return QString();
    // Yes-no values are always printed as true or false, whatever text the Variant would give.
    if (store.findParameter(path).parameterType() == rtBoolean)
        return value.toBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

// Walks the tree depth first, building dotted paths: prefix "Delivery." and name "ConnectTimeout"
// give "Delivery.ConnectTimeout". A branch's children are printed before the branch itself is
// considered.
void ConfigTool::listBranch(SettingsManager& store, const QString& prefix,
                            const ParameterItem& item)
{
    const QString path = prefix + item.parameterName();
    const ParameterList& children = item.parameters();
    for (int i = 0; i < children.count(); ++i)
        listBranch(store, path + QLatin1Char('.'), children.items(i));
    if (item.parameterType() == rtBinaryData)
        return; // a branch holds no value of its own
    const QString shown = display(store, path);
    m_out << path << " = " << (shown.isEmpty() ? QStringLiteral("(not set)") : shown) << '\n';
}

int ConfigTool::list(SettingsManager& store)
{
    // Top-level items start with an empty prefix, so their paths carry no leading dot.
    for (int i = 0; i < store.parameters().count(); ++i)
        listBranch(store, QString(), store.parameters().items(i));
    return 0;
}

int ConfigTool::get(SettingsManager& store, const QString& path)
{
    m_out << display(store, path) << '\n';
    return 0;
}

// Groups are refused, and text that parseValue rejects gives, for example,
// "Delivery.ConnectTimeout: '0' is not" followed by the accepted values. The store is written only
// after both checks pass.
int ConfigTool::set(SettingsManager& store, const QString& path, const QString& text)
{
    const ParameterItem& item = store.findParameter(path);
    if (item.parameterType() == rtBinaryData)
        return fail(QCoreApplication::translate("mv::ConfigTool",
                                                "%1 is a group of settings, not a setting")
                        .arg(path));
    const std::optional<Variant> value = parseValue(item, path, text);
    if (!value)
        return fail(QCoreApplication::translate("mv::ConfigTool", "%1: '%2' is not %3")
                        .arg(path, text, expected(item, path)));
    store.writeParameter(path, *value);
    return 0;
}

// With clear, an empty string is written and standard input is never read.
int ConfigTool::setPassword(SettingsManager& store, const QString& path, bool clear)
{
    if (clear) {
        writePassword(store, path, QString());
        return 0;
    }
    QString password = m_readSecret(QCoreApplication::translate("mv::ConfigTool", "Password: "));
    // ScopedWipe clears the buffer on every return, including an exception thrown from
    // writePassword.
    const ScopedWipe wipePassword(password);
    // An empty line is far more likely a mistake (a script that lost its input) than a wish to
    // remove the password, which --clear says plainly.
    if (password.isEmpty())
        return fail(QCoreApplication::translate("mv::ConfigTool",
                                                "no password was given, so %1 is left as it was "
                                                "(to remove it, use set-password --clear %1)")
                        .arg(path));
    writePassword(store, path, password);
    return 0;
}

int ConfigTool::setPassPhrase()
{
    QString phrase = m_readSecret(QCoreApplication::translate("mv::ConfigTool", "Pass phrase: "));
    const ScopedWipe wipePhrase(phrase);
    // An empty value would mean the built-in pass phrase, and every password stored under the
    // present one would be lost without a word.
    if (phrase.isEmpty())
        return fail(QCoreApplication::translate(
            "mv::ConfigTool", "no pass phrase was given, so the pass phrase is left as it was"));
    // Writing for all users needs the right to write the machine-wide registry; when the key
    // cannot be opened, the message names the hive file, with status 1.
    Registry machine(RegistryRoot::LocalMachine, RegistryAccess::AllAccess);
    if (!machine.openKey(QLatin1String(kPassPhraseKey), true))
        return fail(QCoreApplication::translate("mv::ConfigTool",
                                                "the machine-wide settings '%1' cannot be written")
                        .arg(Registry::hiveFile(RegistryRoot::LocalMachine)));
    machine.writeString(QLatin1String(kPassPhraseValue), phrase);
    // The notice goes to err, so standard output stays empty for this command.
    m_err << QCoreApplication::translate("mv::ConfigTool",
                                         "Pass phrase stored. Passwords stored before can no "
                                         "longer be read: set them again with set-password.\n");
    return 0;
}

// Status 2 sets usage errors apart from the status 1 that fail returns.
int ConfigTool::usage()
{
    m_err << QCoreApplication::translate("mv::ConfigTool", kUsage);
    return 2;
}

// Every error line starts with the tool's name, and the status is always 1.
int ConfigTool::fail(const QString& message)
{
    m_err << "mailvane-config: " << message << '\n';
    return 1;
}

} // namespace mv
