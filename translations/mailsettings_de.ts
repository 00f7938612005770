<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>mv::ConnectionTestDialog</name>
    <message>
        <source>Test connection</source>
        <translation>Verbindung testen</translation>
    </message>
    <message>
        <source>Connecting to SMTP server...</source>
        <translation>Verbindung zum SMTP-Server wird hergestellt...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
</context>
<context>
    <name>mv::MailSettingsDialog</name>
    <message>
        <source>Signed in with %1.</source>
        <translation>Bei %1 angemeldet.</translation>
    </message>
    <message>
        <source>Not signed in with %1 yet.</source>
        <translation>Noch nicht bei %1 angemeldet.</translation>
    </message>
    <message>
        <source>Required</source>
        <extracomment>Tool tip of the red star beside a field that must be filled in.</extracomment>
        <translation>Erforderlich</translation>
    </message>
    <message>
        <source> s</source>
        <extracomment>The unit after a number of seconds, with the space before it.</extracomment>
        <translation> s</translation>
    </message>
    <message>
        <source>Mail settings</source>
        <translation>E-Mail-Einstellungen</translation>
    </message>
    <message>
        <source>Email address:</source>
        <translation>E-Mail-Adresse:</translation>
    </message>
    <message>
        <source>Use username without server name</source>
        <translation>Benutzername ohne Servernamen</translation>
    </message>
    <message>
        <source>Log on with the part of the address before the &quot;@&quot;</source>
        <translation>Mit dem Teil der Adresse vor dem „@“ anmelden</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>From name:</source>
        <translation>Absendername:</translation>
    </message>
    <message>
        <source>Use specific settings</source>
        <translation>Eigene Einstellungen</translation>
    </message>
    <message>
        <source>SMTP server</source>
        <translation>SMTP-Server</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Use secure connection</source>
        <translation>Sichere Verbindung verwenden</translation>
    </message>
    <message>
        <source>No</source>
        <extracomment>No secure connection.</extracomment>
        <translation>Nein</translation>
    </message>
    <message>
        <source>TLS, if available</source>
        <translation>TLS, falls verfügbar</translation>
    </message>
    <message>
        <source>TLS</source>
        <translation>TLS</translation>
    </message>
    <message>
        <source>SSL</source>
        <translation>SSL</translation>
    </message>
    <message>
        <source>TLS from the start of the connection</source>
        <translation>TLS ab Beginn der Verbindung</translation>
    </message>
    <message>
        <source>STARTTLS before the logon, required</source>
        <translation>STARTTLS vor der Anmeldung, erforderlich</translation>
    </message>
    <message>
        <source>Use specific SMTP logon</source>
        <translation>Eigene SMTP-Anmeldung</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>SMTP logon password</source>
        <translation>Passwort der SMTP-Anmeldung</translation>
    </message>
    <message>
        <source> Choose server:</source>
        <translation> Server wählen:</translation>
    </message>
    <message>
        <source>Choose server</source>
        <translation>Server wählen</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>Time limit to connect:</source>
        <translation>Zeitlimit für den Verbindungsaufbau:</translation>
    </message>
    <message>
        <source>Time limit for replies:</source>
        <translation>Zeitlimit für Antworten:</translation>
    </message>
    <message>
        <source>Extra CA file:</source>
        <translation>Zusätzliche CA-Datei:</translation>
    </message>
    <message>
        <source>None: the system&apos;s CAs only</source>
        <translation>Keine: nur die Zertifizierungsstellen des Systems</translation>
    </message>
    <message>
        <source>A PEM file with the certificate of the authority that signed your server&apos;s certificate, for a server the system does not trust</source>
        <translation>Eine PEM-Datei mit dem Zertifikat der Stelle, die das Zertifikat Ihres Servers signiert hat, für einen Server, dem das System nicht vertraut</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>Allow sending the password unencrypted to a server on another machine (unsafe)</source>
        <translation>Unverschlüsseltes Senden des Passworts an einen Server auf einem anderen Rechner erlauben (unsicher)</translation>
    </message>
    <message>
        <source>How long to wait for the server to accept the connection</source>
        <translation>Wie lange gewartet wird, bis der Server die Verbindung annimmt</translation>
    </message>
    <message>
        <source>How long to wait for each reply of the server</source>
        <translation>Wie lange auf jede Antwort des Servers gewartet wird</translation>
    </message>
    <message>
        <source>&amp;Advanced</source>
        <translation>&amp;Erweitert</translation>
    </message>
    <message>
        <source>&amp;Test connection</source>
        <translation>Verbindung &amp;testen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Connect and log on with the settings shown, saved or not; nothing is sent</source>
        <translation>Mit den angezeigten Einstellungen verbinden und anmelden, ob gespeichert oder nicht; es wird nichts gesendet</translation>
    </message>
    <message>
        <source>Invalid email address</source>
        <translation>Ungültige E-Mail-Adresse</translation>
    </message>
    <message>
        <source>The port must be a number from %1 to %2.</source>
        <translation>Der Port muss eine Zahl von %1 bis %2 sein.</translation>
    </message>
    <message>
        <source>Extra CA file</source>
        <translation>Zusätzliche CA-Datei</translation>
    </message>
    <message>
        <source>Certificates (*.pem *.crt *.cer);;All files (*)</source>
        <translation>Zertifikate (*.pem *.crt *.cer);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>mv::ServerCatalogue</name>
    <message>
        <source>The package holds no &quot;server.xml&quot;.</source>
        <translation>Das Paket enthält keine „server.xml“.</translation>
    </message>
    <message>
        <source>The server profile &quot;%1&quot; is left out of the server list: %2</source>
        <translation>Das Serverprofil „%1“ wird nicht in die Serverliste aufgenommen: %2</translation>
    </message>
    <message>
        <source>Custom SMTP Server</source>
        <extracomment>The tile and tool tip of the server whose settings the user types in.</extracomment>
        <translation>Eigener SMTP-Server</translation>
    </message>
</context>
<context>
    <name>mv::ServerDescription</name>
    <message>
        <source>The server profile&apos;s &quot;%1&quot; is not %2.</source>
        <extracomment>%1 is an element of the profile&apos;s XML (&quot;smtpport&quot;), %2 what it must hold (&quot;true or false&quot;).</extracomment>
        <translation>Das Element „%1“ des Serverprofils muss %2 sein.</translation>
    </message>
    <message>
        <source>an https URL</source>
        <translation>eine https-URL</translation>
    </message>
    <message>
        <source>a name of letters and digits</source>
        <translation>ein Name aus Buchstaben und Ziffern</translation>
    </message>
    <message>
        <source>true or false</source>
        <extracomment>The words &quot;true&quot; and &quot;false&quot; as written in the profile.</extracomment>
        <translation>„true“ oder „false“</translation>
    </message>
    <message>
        <source>The server profile is not well-formed XML.</source>
        <translation>Das Serverprofil ist kein wohlgeformtes XML.</translation>
    </message>
    <message>
        <source>The document is not a server profile.</source>
        <translation>Das Dokument ist kein Serverprofil.</translation>
    </message>
    <message>
        <source>a port number (1 to 65535)</source>
        <translation>eine Portnummer (1 bis 65535)</translation>
    </message>
    <message>
        <source>a secure-connection type (0 to 3)</source>
        <translation>eine Art der sicheren Verbindung (0 bis 3)</translation>
    </message>
    <message>
        <source>a message size in bytes (1 or more)</source>
        <translation>eine Nachrichtengröße in Bytes (1 oder mehr)</translation>
    </message>
</context>
<context>
    <name>mv::ServerTileGrid</name>
    <message>
        <source>Suggested</source>
        <extracomment>The badge on the tile of the server that serves the address typed.</extracomment>
        <translation>Vorschlag</translation>
    </message>
</context>
<context>
    <name>mv::SignInWaitDialog</name>
    <message>
        <source>Sign in with %1 in your browser, then come back here. If no browser opened, open this link in one:</source>
        <translation>Melden Sie sich im Browser bei %1 an und kehren Sie dann hierher zurück. Falls sich kein Browser geöffnet hat, öffnen Sie diesen Link in einem Browser:</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>
