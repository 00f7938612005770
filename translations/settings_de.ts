<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>mv::ComposerFolder</name>
    <message>
        <source>The folder &apos;%1&apos; cannot be locked: %2.</source>
        <translation>Der Ordner „%1“ kann nicht gesperrt werden: %2.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no composer&apos;s folder.</source>
        <translation>„%1“ ist kein Ordner eines Fensters zum Verfassen.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; is in use.</source>
        <translation>Der Ordner „%1“ wird bereits verwendet.</translation>
    </message>
</context>
<context>
    <name>mv::Crypto</name>
    <message>
        <source>CryptoAPI error during: %1</source>
        <extracomment>%1 is the step that failed, such as &quot;CryptEncrypt&quot;.</extracomment>
        <translation>CryptoAPI-Fehler bei: %1</translation>
    </message>
</context>
<context>
    <name>mv::PluginFolders</name>
    <message>
        <source>The working folder is not known yet.</source>
        <translation>Der Arbeitsordner ist noch nicht bekannt.</translation>
    </message>
</context>
<context>
    <name>mv::PrivateFolder</name>
    <message>
        <source>The folder &apos;%1&apos; cannot be opened: %2.</source>
        <translation>Der Ordner „%1“ kann nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; does not exist.</source>
        <translation>Der Ordner „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>Mailvane will not use the folder &apos;%1&apos;: %2.</source>
        <extracomment>%2 says why (&quot;&apos;/tmp/x&apos; is a symbolic link&quot;).</extracomment>
        <translation>Mailvane verwendet den Ordner „%1“ nicht: %2.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; cannot be created: %2.</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a symbolic link</source>
        <translation>„%1“ ist eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a folder</source>
        <translation>„%1“ ist kein Ordner</translation>
    </message>
    <message>
        <source>&apos;%1&apos; belongs to another user</source>
        <translation>„%1“ gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>other users can change &apos;%1&apos; (mode %2)</source>
        <translation>andere Benutzer können „%1“ ändern (Modus %2)</translation>
    </message>
    <message>
        <source>its mode is %1, and it must be 0700 so that no other user can reach it</source>
        <translation>sein Modus ist %1, muss aber 0700 sein, damit kein anderer Benutzer darauf zugreifen kann</translation>
    </message>
</context>
<context>
    <name>mv::SecretStore</name>
    <message>
        <source>The desktop&apos;s keyring did not answer.</source>
        <translation>Der Schlüsselbund der Arbeitsumgebung hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>The desktop&apos;s keyring refused the request: %1</source>
        <extracomment>%1 is the keyring&apos;s own reason.</extracomment>
        <translation>Der Schlüsselbund der Arbeitsumgebung hat die Anfrage abgelehnt: %1</translation>
    </message>
</context>
<context>
    <name>mv::SettingsManager</name>
    <message>
        <source>Cannot assign a %1 to a %2</source>
        <extracomment>%1 and %2 are names of classes (&quot;TParameterItem&quot;).</extracomment>
        <translation>%1 kann nicht %2 zugewiesen werden</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Listenindex außerhalb des gültigen Bereichs (%1)</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Daten für „%1“ konnten nicht gesetzt werden</translation>
    </message>
</context>
<context>
    <name>mv::Variant</name>
    <message>
        <source>Overflow while converting variant of type (%1) into type (%2)</source>
        <translation>Überlauf beim Umwandeln einer Variante vom Typ (%1) in den Typ (%2)</translation>
    </message>
    <message>
        <source>Could not convert variant of type (%1) into type (%2)</source>
        <translation>Variante vom Typ (%1) konnte nicht in den Typ (%2) umgewandelt werden</translation>
    </message>
</context>
</TS>
