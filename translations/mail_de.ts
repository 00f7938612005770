<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>OAuth2Text</name>
    <message>
        <source>Sign in with %1</source>
        <translation>Mit %1 anmelden</translation>
    </message>
    <message>
        <source>The sign-in with %1 is no longer valid: it was withdrawn or has expired. Sign in with %1 again in the mail settings.</source>
        <translation>Die Anmeldung mit %1 ist nicht mehr gültig: Sie wurde widerrufen oder ist abgelaufen. Melden Sie sich in den E-Mail-Einstellungen erneut mit %1 an.</translation>
    </message>
    <message>
        <source>Mailvane is not signed in with %1. Sign in with %1 in the mail settings.</source>
        <translation>Mailvane ist nicht mit %1 angemeldet. Melden Sie sich in den E-Mail-Einstellungen mit %1 an.</translation>
    </message>
    <message>
        <source>%1 refused the sign-in (%2).</source>
        <translation>%1 hat die Anmeldung abgelehnt (%2).</translation>
    </message>
    <message>
        <source>%1 refused the sign-in (%2): %3</source>
        <translation>%1 hat die Anmeldung abgelehnt (%2): %3</translation>
    </message>
    <message>
        <source>%1 could not be reached to sign in. Check the connection to the internet and try again.</source>
        <translation>%1 war für die Anmeldung nicht erreichbar. Prüfen Sie die Verbindung zum Internet und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>%1 sent an answer to the sign-in that Mailvane cannot read.</source>
        <translation>%1 hat auf die Anmeldung eine Antwort gesendet, die Mailvane nicht lesen kann.</translation>
    </message>
    <message>
        <source>No client id for %1 is set, so Mailvane cannot sign in there. The user guide says how to register one (&quot;Signing in with OAuth2&quot;).</source>
        <translation>Für %1 ist keine Client-ID festgelegt, daher kann sich Mailvane dort nicht anmelden. Wie Sie eine registrieren, steht im Benutzerhandbuch („Signing in with OAuth2“).</translation>
    </message>
    <message>
        <source>The browser returned an answer that does not belong to this sign-in. Sign in again.</source>
        <translation>Der Browser hat eine Antwort zurückgegeben, die nicht zu dieser Anmeldung gehört. Melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>Mailvane could not wait for the browser&apos;s answer on this computer.</source>
        <translation>Mailvane konnte auf diesem Computer nicht auf die Antwort des Browsers warten.</translation>
    </message>
    <message>
        <source>Mailvane</source>
        <translation>Mailvane</translation>
    </message>
    <message>
        <source>The sign-in has reached Mailvane. You can close this page.</source>
        <translation>Die Anmeldung ist bei Mailvane angekommen. Sie können diese Seite schließen.</translation>
    </message>
</context>
<context>
    <name>SentText</name>
    <message>
        <source>Sent to %1 at %2</source>
        <translation>Gesendet an %1 um %2</translation>
    </message>
</context>
<context>
    <name>SmtpSteps</name>
    <message>
        <source>Connecting to SMTP server...</source>
        <translation>Verbindung zum SMTP-Server wird hergestellt...</translation>
    </message>
    <message>
        <source>Authenticate...</source>
        <translation>Authentifizierung...</translation>
    </message>
    <message>
        <source>Start sending...</source>
        <translation>Senden wird gestartet...</translation>
    </message>
    <message>
        <source>Start disconnecting...</source>
        <translation>Verbindung wird getrennt...</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>About %1 s left</source>
        <translation>Noch etwa %1 s</translation>
    </message>
    <message>
        <source>About %1 min %2 s left</source>
        <translation>Noch etwa %1 min %2 s</translation>
    </message>
    <message>
        <source>About %1 h %2 min left</source>
        <translation>Noch etwa %1 h %2 min</translation>
    </message>
</context>
<context>
    <name>mv::BuildMailMessage</name>
    <message>
        <source>Invalid address</source>
        <extracomment>The title of the error shown when a To or Cc address cannot be used.</extracomment>
        <translation>Ungültige Adresse</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;.</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>mv::ConnectionTestText</name>
    <message>
        <source>The connection works: %1 accepted the logon of %2 over an encrypted connection (%3).</source>
        <translation>Die Verbindung funktioniert: %1 hat die Anmeldung von %2 über eine verschlüsselte Verbindung (%3) angenommen.</translation>
    </message>
    <message>
        <source>The connection works: %1 accepted the logon of %2. The connection is not encrypted.</source>
        <translation>Die Verbindung funktioniert: %1 hat die Anmeldung von %2 angenommen. Die Verbindung ist nicht verschlüsselt.</translation>
    </message>
    <message>
        <source>The connection to %1 works. No logon was tried, as the settings give no user name.</source>
        <translation>Die Verbindung zu %1 funktioniert. Eine Anmeldung wurde nicht versucht, da die Einstellungen keinen Benutzernamen enthalten.</translation>
    </message>
    <message>
        <source>The connection to %1 works. The server asks for no logon, so the password was not checked.</source>
        <translation>Die Verbindung zu %1 funktioniert. Der Server verlangt keine Anmeldung, daher wurde das Passwort nicht geprüft.</translation>
    </message>
    <message>
        <source>%1 accepts a logon only over an encrypted connection. Choose TLS in the mail settings.</source>
        <translation>%1 nimmt eine Anmeldung nur über eine verschlüsselte Verbindung an. Wählen Sie TLS in den E-Mail-Einstellungen.</translation>
    </message>
</context>
<context>
    <name>mv::DeliveryText</name>
    <message>
        <source>Could not send message.</source>
        <translation>Die Nachricht konnte nicht gesendet werden.</translation>
    </message>
    <message>
        <source>The certificate of the SMTP server %1 could not be verified: %2.</source>
        <extracomment>%1 is the server&apos;s name, %2 why the certificate failed (OpenSSL&apos;s own text).</extracomment>
        <translation>Das Zertifikat des SMTP-Servers %1 konnte nicht überprüft werden: %2.</translation>
    </message>
    <message>
        <source>Host not found.</source>
        <translation>Host nicht gefunden.</translation>
    </message>
    <message>
        <source>Invalid SMTP server name.</source>
        <translation>Ungültiger SMTP-Servername.</translation>
    </message>
    <message>
        <source>Connection refused.</source>
        <translation>Verbindung abgelehnt.</translation>
    </message>
    <message>
        <source>%1 takes no OAuth2 sign-in (XOAUTH2 or OAUTHBEARER), so the logon was not attempted.</source>
        <translation>%1 unterstützt keine Anmeldung mit OAuth2 (XOAUTH2 oder OAUTHBEARER), daher wurde die Anmeldung nicht versucht.</translation>
    </message>
    <message>
        <source>Invalid username or password.</source>
        <translation>Ungültiger Benutzername oder ungültiges Passwort.</translation>
    </message>
    <message>
        <source>Could not authenticate.%1</source>
        <extracomment>%1 is the server&apos;s reply code (a number such as 454), written straight after the sentence&apos;s full stop.</extracomment>
        <translation>Authentifizierung fehlgeschlagen.%1</translation>
    </message>
    <message>
        <source>Could not authenticate.</source>
        <translation>Authentifizierung fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The message is too large for the SMTP server: it has %1 bytes, the server accepts at most %2 bytes.</source>
        <translation>Die Nachricht ist für den SMTP-Server zu groß: Sie hat %1 Bytes, der Server nimmt höchstens %2 Bytes an.</translation>
    </message>
    <message>
        <source>TLS requried.</source>
        <extracomment>The server wants TLS (or a logon) before it takes the message. The English source is misspelt and kept as it is; it means &quot;TLS required.&quot;</extracomment>
        <translation>TLS erforderlich.</translation>
    </message>
    <message>
        <source>Could not connect to SMTP server or SMTP server name is invalid.</source>
        <translation>Keine Verbindung zum SMTP-Server möglich, oder der Name des SMTP-Servers ist ungültig.</translation>
    </message>
    <message>
        <source>The password would be sent unencrypted, so the logon was not attempted. Choose TLS in the mail settings.</source>
        <translation>Das Passwort würde unverschlüsselt gesendet, daher wurde die Anmeldung nicht versucht. Wählen Sie TLS in den E-Mail-Einstellungen.</translation>
    </message>
</context>
<context>
    <name>mv::ExpandTemplateHtml</name>
    <message>
        <source>Cannot open file &quot;%1&quot;.</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>mv::MailMessage</name>
    <message>
        <source>Cannot read file &quot;%1&quot;.</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>mv::MessageBody</name>
    <message>
        <source>Cannot write %1: %2</source>
        <extracomment>%1 is a file, %2 why it cannot be written (the system&apos;s own words).</extracomment>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>mv::PictureCheck</name>
    <message>
        <source>the file ends early</source>
        <translation>die Datei endet vorzeitig</translation>
    </message>
    <message>
        <source>no JPEG marker where one must be</source>
        <translation>eine erforderliche JPEG-Markierung fehlt</translation>
    </message>
    <message>
        <source>it holds no picture data</source>
        <translation>die Datei enthält keine Bilddaten</translation>
    </message>
    <message>
        <source>a JPEG segment has an impossible length</source>
        <translation>ein JPEG-Segment hat eine unmögliche Länge</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>die Datei enthält kein Bild</translation>
    </message>
    <message>
        <source>a GIF picture has an impossible code size</source>
        <translation>ein GIF-Bild hat eine unmögliche Codegröße</translation>
    </message>
    <message>
        <source>no GIF block where one must be</source>
        <translation>ein erforderlicher GIF-Block fehlt</translation>
    </message>
    <message>
        <source>a PNG chunk has an impossible length</source>
        <translation>ein PNG-Block hat eine unmögliche Länge</translation>
    </message>
    <message>
        <source>the PNG header is missing</source>
        <translation>der PNG-Kopf fehlt</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <extracomment>%1 is a picture file, %2 what is wrong with it (&quot;the file ends early&quot;).</extracomment>
        <translation>%1 ist beschädigt: %2</translation>
    </message>
</context>
<context>
    <name>mv::SendProgressDialog</name>
    <message>
        <source>Waiting for the server to confirm the message...</source>
        <translation>Warten auf die Bestätigung des Servers...</translation>
    </message>
    <message>
        <source>Sending message...</source>
        <translation>Nachricht wird gesendet...</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird hergestellt...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Sending message (%1 of %2)</source>
        <extracomment>%1 and %2 are byte sizes (&quot;1.50 MBytes&quot;).</extracomment>
        <translation>Wird gesendet (%1 von %2)</translation>
    </message>
</context>
</TS>
