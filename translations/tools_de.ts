<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>mv::ConfigTool</name>
    <message>
        <source>Usage: mailvane-config list
       mailvane-config get BRANCH.NAME
       mailvane-config set BRANCH.NAME VALUE
       mailvane-config set-password [--clear] General.Password|General.SMTPPassword
       mailvane-config set-passphrase
       mailvane-config --help

Settings are General.NAME (the account and the photo size) and Delivery.NAME (the
connection: ConnectTimeout and ReplyTimeout in seconds, ExtraCAFile for a private CA).
Window.Geometry is the composer&apos;s last size and place (set it to &quot;&quot; to forget it).
OAuth2.PROVIDER.ClientId (get and set; PROVIDER as the server profile names it: Outlook,
Microsoft365, Gmail) is the client id registered for signing in with OAuth2.
list shows every setting (&quot;(not set)&quot; where nothing is stored); get prints one value
(an empty line where nothing is stored). set converts VALUE to the setting&apos;s type:
whole numbers, true/false/1/0 for yes-no settings, text as given; numbers that the
setting cannot use (a port outside 1 to 65535, a time limit of 0) are refused.
set-password reads the password from standard input and stores it in the desktop&apos;s
keyring when one answers, else encrypted in the settings; an empty password is refused,
--clear removes the stored one. Passwords are never shown, only &quot;(set)&quot; or &quot;(empty)&quot;.
set-passphrase reads a new pass phrase for the stored passwords from standard input and
stores it for all users (needs the right to write the machine-wide settings); passwords
stored before must then be set again.
</source>
        <extracomment>The words in quotes are what the tool prints; the options, the words in capitals and the setting names are typed as they are.</extracomment>
        <translation>Aufruf: mailvane-config list
        mailvane-config get BRANCH.NAME
        mailvane-config set BRANCH.NAME VALUE
        mailvane-config set-password [--clear] General.Password|General.SMTPPassword
        mailvane-config set-passphrase
        mailvane-config --help

Einstellungen heißen General.NAME (das Konto und die Fotogröße) und Delivery.NAME (die
Verbindung: ConnectTimeout und ReplyTimeout in Sekunden, ExtraCAFile für eine eigene
Zertifizierungsstelle). Window.Geometry ist die letzte Größe und Lage des Verfassen-Fensters
(setzen Sie sie auf &quot;&quot;, um sie zu vergessen).
OAuth2.PROVIDER.ClientId (get und set; PROVIDER so, wie das Serverprofil ihn nennt: Outlook,
Microsoft365, Gmail) ist die Client-ID, die für die Anmeldung mit OAuth2 registriert ist.
list zeigt jede Einstellung (&quot;(not set)&quot;, wo nichts gespeichert ist); get gibt einen Wert aus
(eine leere Zeile, wo nichts gespeichert ist). set wandelt VALUE in den Typ der Einstellung um:
ganze Zahlen, true/false/1/0 für Ja-Nein-Einstellungen, Text wie angegeben; Zahlen, die die
Einstellung nicht verwenden kann (ein Port außerhalb von 1 bis 65535, eine Zeitgrenze von 0),
werden abgelehnt.
set-password liest das Passwort von der Standardeingabe und speichert es im Schlüsselbund der
Arbeitsumgebung, wenn einer antwortet, sonst verschlüsselt in den Einstellungen; ein leeres
Passwort wird abgelehnt, --clear entfernt das gespeicherte. Passwörter werden nie angezeigt,
nur &quot;(set)&quot; oder &quot;(empty)&quot;.
set-passphrase liest eine neue Passphrase für die gespeicherten Passwörter von der
Standardeingabe und speichert sie für alle Benutzer (dazu ist das Recht nötig, die systemweiten
Einstellungen zu schreiben); zuvor gespeicherte Passwörter müssen danach neu gesetzt werden.
</translation>
    </message>
    <message>
        <source>true, false, 1 or 0</source>
        <translation>true, false, 1 oder 0</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>eine ganze Zahl</translation>
    </message>
    <message>
        <source>a value</source>
        <translation>ein Wert</translation>
    </message>
    <message>
        <source>%1 holds a password: use set-password, which reads it from standard input</source>
        <translation>%1 enthält ein Passwort: Verwenden Sie set-password, das es von der Standardeingabe liest</translation>
    </message>
    <message>
        <source>%1 is not a password setting</source>
        <translation>%1 ist keine Passwort-Einstellung</translation>
    </message>
    <message>
        <source>unknown setting &apos;%1&apos; (mailvane-config list shows them all)</source>
        <translation>unbekannte Einstellung &apos;%1&apos; (mailvane-config list zeigt alle)</translation>
    </message>
    <message>
        <source>%1 is a group of settings, not a setting</source>
        <translation>%1 ist eine Gruppe von Einstellungen, keine Einstellung</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not %3</source>
        <translation>%1: &apos;%2&apos; ist ungültig, erwartet: %3</translation>
    </message>
    <message>
        <source>Password: </source>
        <translation>Passwort: </translation>
    </message>
    <message>
        <source>no password was given, so %1 is left as it was (to remove it, use set-password --clear %1)</source>
        <translation>es wurde kein Passwort eingegeben, daher bleibt %1 unverändert (zum Entfernen verwenden Sie set-password --clear %1)</translation>
    </message>
    <message>
        <source>Pass phrase: </source>
        <translation>Passphrase: </translation>
    </message>
    <message>
        <source>no pass phrase was given, so the pass phrase is left as it was</source>
        <translation>es wurde keine Passphrase eingegeben, daher bleibt die Passphrase unverändert</translation>
    </message>
    <message>
        <source>the machine-wide settings &apos;%1&apos; cannot be written</source>
        <translation>die systemweiten Einstellungen &apos;%1&apos; können nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Pass phrase stored. Passwords stored before can no longer be read: set them again with set-password.
</source>
        <translation>Passphrase gespeichert. Zuvor gespeicherte Passwörter können nicht mehr gelesen werden: Setzen Sie sie mit set-password neu.
</translation>
    </message>
</context>
<context>
    <name>mv::MessageHtml</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>mv::PhotoPreparation</name>
    <message>
        <source>Cannot compress %1: %2</source>
        <translation>%1 kann nicht komprimiert werden: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot scale %1</source>
        <translation>%1 kann nicht skaliert werden</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1: Datei nicht gefunden</translation>
    </message>
    <message>
        <source>%1 is not a file</source>
        <translation>%1 ist keine Datei</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 is not an image file</source>
        <translation>%1 ist keine Bilddatei</translation>
    </message>
</context>
<context>
    <name>mv::SendCommand</name>
    <message>
        <source>Cannot create a working folder: %1</source>
        <translation>Es kann kein Arbeitsordner angelegt werden: %1</translation>
    </message>
    <message>
        <source>The account needs a server, a port and a logon name; set them with mailvane-config:
  mailvane-config set General.SMTPServer smtp.example.org
  mailvane-config set General.SMTPPort 587
  mailvane-config set General.UserName ann@example.org
  mailvane-config set-password General.Password
</source>
        <translation>Das Konto braucht einen Server, einen Port und einen Anmeldenamen; legen Sie sie mit mailvane-config fest:
  mailvane-config set General.SMTPServer smtp.example.org
  mailvane-config set General.SMTPPort 587
  mailvane-config set General.UserName ann@example.org
  mailvane-config set-password General.Password
</translation>
    </message>
    <message>
        <source>Set it with mailvane-config:
  mailvane-config set General.UserName ann@example.org
  mailvane-config set General.FromName &quot;Ann Lee&quot;
</source>
        <translation>Legen Sie sie mit mailvane-config fest:
  mailvane-config set General.UserName ann@example.org
  mailvane-config set General.FromName &quot;Ann Lee&quot;
</translation>
    </message>
    <message>
        <source>Choose TLS with mailvane-config (2: STARTTLS, 1: TLS at connect):
  mailvane-config set General.SecureConnectionType 2
or, on a network you trust, allow the password in the clear:
  mailvane-config set Delivery.AllowPlainTextLogon true
</source>
        <translation>Wählen Sie TLS mit mailvane-config (2: STARTTLS, 1: TLS beim Verbinden):
  mailvane-config set General.SecureConnectionType 2
oder erlauben Sie in einem vertrauenswürdigen Netz das Passwort im Klartext:
  mailvane-config set Delivery.AllowPlainTextLogon true
</translation>
    </message>
    <message>
        <source>Try &apos;mailvane-send --help&apos;.
</source>
        <translation>Weitere Informationen mit &apos;mailvane-send --help&apos;.
</translation>
    </message>
    <message>
        <source>There is no template &quot;%1&quot;; mailvane-send --list-templates lists them.</source>
        <translation>Es gibt keine Vorlage „%1“; mailvane-send --list-templates listet sie auf.</translation>
    </message>
    <message>
        <source>%1 templates are named &quot;%2&quot;; using %3</source>
        <translation>%1 Vorlagen heißen „%2“; verwendet wird %3</translation>
    </message>
    <message>
        <source>Invalid settings</source>
        <translation>Ungültige Einstellungen</translation>
    </message>
    <message>
        <source>No sender address is set: the message is written with an empty From line.</source>
        <translation>Es ist keine Absenderadresse festgelegt: Die Nachricht wird mit leerer From-Zeile geschrieben.</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>%1 is not shown in the HTML body and is not sent</source>
        <translation>%1 wird im HTML-Text nicht gezeigt und nicht gesendet</translation>
    </message>
    <message>
        <source>the HTML body shows %1, which is not one of the photos (or not a JPEG, GIF or PNG picture); it is taken out</source>
        <translation>der HTML-Text zeigt %1, das keines der Fotos ist (oder kein JPEG-, GIF- oder PNG-Bild); es wird entfernt</translation>
    </message>
    <message>
        <source>Cannot write to standard output: %1</source>
        <translation>In die Standardausgabe kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>mv::SendOptions</name>
    <message>
        <source>Usage: mailvane-send --to ADDRESSES [--cc ADDRESSES] --subject TEXT
                     [--template NAME | --html FILE]
                     [--as-is | --size WIDTHxHEIGHT [--quality Q]] [--keep-location]
                     [--fit]
                     [--dry-run FILE]
                     PHOTO...
       mailvane-send --list-templates

Sends photos in an HTML e-mail with the account set up with mailvane-config.

  --to ADDRESSES     recipients, separated by commas: &quot;Ann Lee &lt;ann@example.org&gt;, bob@x.org&quot;
  --cc ADDRESSES     recipients of a copy
  --subject TEXT     the subject
  --template NAME    the design of the message, by its name in the composer&apos;s template
                     list (see --list-templates): the photos go into it with their
                     facts, its own pictures go with the message. Without --template and
                     --html the photos are shown one after the other (&quot;Blank&quot;).
  --list-templates   list the templates: one a line, the name and, after a tab, its file;
                     packages left out of the list are named on standard error
  --html FILE        the body, an HTML file (UTF-8, or as its byte order mark says); a
                     picture whose src names a photo by its file name (&quot;a.jpg&quot;,
                     &quot;photos/a.jpg&quot;) shows that photo. Only the photos it shows are
                     sent; the others, and pictures it shows that are no photo, are
                     named in a warning.
  --as-is            send the photos as they are (the default); photos that are neither
                     JPEG nor GIF are converted to JPEG. Damaged photos, and photos
                     that claim more than 100 megapixels, are refused.
  --size WxH         scale the photos down to fit W x H pixels and send them as JPEG
  --quality Q        JPEG quality of the scaled photos, 0 to 100 (default 80)
  --keep-location    scaled photos keep where they were taken (their GPS position),
                     which they otherwise leave out; photos sent as is keep it always
  --fit              when the message is larger than the server takes (its SIZE, or the
                     limit its profile publishes), send the photos smaller until it fits:
                     the largest first, then at a lower JPEG quality
  --dry-run FILE     write the message to FILE (&quot;-&quot;: standard output) as it would be
                     sent, and send nothing
  -h, --help         show this text

A server whose profile signs in with OAuth2 (Gmail, Outlook, ...) is logged on to with the
sign-in stored by the mail settings, renewed as needed. mailvane-send cannot open a browser
to sign in: without a stored sign-in, sign in once in the composer&apos;s mail settings.

Progress is shown on a terminal; Ctrl-C stops at once. The exit status is 0 when the
message was sent (or written), 1 when anything failed or Ctrl-C stopped it, 2 for a wrong
command line (or a template name that is not in the list).
</source>
        <extracomment>The options, the words in capitals and the program names are typed as they are.</extracomment>
        <translation>Aufruf: mailvane-send --to ADDRESSES [--cc ADDRESSES] --subject TEXT
                      [--template NAME | --html FILE]
                      [--as-is | --size WIDTHxHEIGHT [--quality Q]] [--keep-location]
                      [--fit]
                      [--dry-run FILE]
                      PHOTO...
        mailvane-send --list-templates

Sendet Fotos in einer HTML-E-Mail mit dem Konto, das mit mailvane-config eingerichtet ist.

  --to ADDRESSES     Empfänger, durch Kommas getrennt: &quot;Ann Lee &lt;ann@example.org&gt;, bob@x.org&quot;
  --cc ADDRESSES     Empfänger einer Kopie
  --subject TEXT     der Betreff
  --template NAME    die Gestaltung der Nachricht, nach ihrem Namen in der Vorlagenliste des
                     Verfassen-Fensters (siehe --list-templates): Die Fotos kommen mit ihren
                     Angaben hinein, ihre eigenen Bilder gehen mit der Nachricht. Ohne
                     --template und --html werden die Fotos nacheinander gezeigt (&quot;Blank&quot;).
  --list-templates   die Vorlagen auflisten: eine je Zeile, der Name und, nach einem
                     Tabulator, ihre Datei; Pakete, die nicht in die Liste kommen, werden
                     auf der Standardfehlerausgabe genannt
  --html FILE        der Text, eine HTML-Datei (UTF-8, oder wie ihre Byte-Order-Markierung
                     angibt); ein Bild, dessen src ein Foto mit seinem Dateinamen nennt
                     (&quot;a.jpg&quot;, &quot;photos/a.jpg&quot;), zeigt dieses Foto. Nur die Fotos, die sie
                     zeigt, werden gesendet; die übrigen und Bilder, die sie zeigt und die
                     kein Foto sind, werden in einer Warnung genannt.
  --as-is            die Fotos unverändert senden (die Vorgabe); Fotos, die weder JPEG noch
                     GIF sind, werden in JPEG umgewandelt. Beschädigte Fotos und Fotos, die
                     mehr als 100 Megapixel angeben, werden abgelehnt.
  --size WxH         die Fotos auf W x H Pixel verkleinern und als JPEG senden
  --quality Q        JPEG-Qualität der verkleinerten Fotos, 0 bis 100 (Vorgabe 80)
  --keep-location    verkleinerte Fotos behalten ihren Aufnahmeort (ihre GPS-Position), den
                     sie sonst weglassen; unverändert gesendete Fotos behalten ihn immer
  --fit              wenn die Nachricht größer ist, als der Server annimmt (sein SIZE oder
                     die Grenze, die sein Profil angibt), die Fotos kleiner senden, bis sie
                     passt: die größten zuerst, dann mit geringerer JPEG-Qualität
  --dry-run FILE     die Nachricht so, wie sie gesendet würde, in FILE schreiben (&quot;-&quot;:
                     Standardausgabe) und nichts senden
  -h, --help         diesen Text zeigen

Bei einem Server, dessen Profil mit OAuth2 anmeldet (Gmail, Outlook, ...), wird die Anmeldung
verwendet, die die E-Mail-Einstellungen gespeichert haben, bei Bedarf erneuert. mailvane-send
kann zum Anmelden keinen Browser öffnen: Ohne gespeicherte Anmeldung melden Sie sich einmal in
den E-Mail-Einstellungen des Verfassen-Fensters an.

Der Fortschritt wird auf einem Terminal gezeigt; Ctrl-C bricht sofort ab. Der Exit-Status ist
0, wenn die Nachricht gesendet (oder geschrieben) wurde, 1, wenn etwas gescheitert ist oder
Ctrl-C abgebrochen hat, 2 bei einer falschen Befehlszeile (oder einem Vorlagennamen, der nicht
in der Liste steht).
</translation>
    </message>
    <message>
        <source>--to is required</source>
        <translation>--to ist erforderlich</translation>
    </message>
    <message>
        <source>--subject is required</source>
        <translation>--subject ist erforderlich</translation>
    </message>
    <message>
        <source>--as-is and --size exclude each other</source>
        <translation>--as-is und --size schließen sich aus</translation>
    </message>
    <message>
        <source>--quality needs --size</source>
        <translation>--quality braucht --size</translation>
    </message>
    <message>
        <source>--template and --html exclude each other</source>
        <translation>--template und --html schließen sich aus</translation>
    </message>
    <message>
        <source>--template needs a name</source>
        <translation>--template braucht einen Namen</translation>
    </message>
    <message>
        <source>no photo given</source>
        <translation>kein Foto angegeben</translation>
    </message>
    <message>
        <source>--size &apos;%1&apos; is not WIDTHxHEIGHT, such as 800x600</source>
        <translation>--size &apos;%1&apos; hat nicht die Form WIDTHxHEIGHT, etwa 800x600</translation>
    </message>
    <message>
        <source>--quality &apos;%1&apos; is not a whole number from 0 to 100</source>
        <translation>--quality &apos;%1&apos; ist keine ganze Zahl von 0 bis 100</translation>
    </message>
    <message>
        <source>--dry-run needs a file name</source>
        <translation>--dry-run braucht einen Dateinamen</translation>
    </message>
</context>
<context>
    <name>mv::TerminalProgress</name>
    <message>
        <source>%1 of %2</source>
        <extracomment>%1 and %2 are sizes such as &quot;1.5 MB&quot;.</extracomment>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>, %1/s</source>
        <extracomment>The speed of the upload; %1 is a size such as &quot;1.5 MB&quot;.</extracomment>
        <translation>, %1/s</translation>
    </message>
</context>
</TS>
