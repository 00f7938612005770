<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>mv::Cabinet</name>
    <message>
        <source>The file &quot;%1&quot; cannot be opened.</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a cabinet.</source>
        <translation>Die Datei „%1“ ist kein Cabinet-Archiv.</translation>
    </message>
    <message>
        <source>The cabinet &quot;%1&quot; is damaged.</source>
        <translation>Das Cabinet-Archiv „%1“ ist beschädigt.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; of &quot;%2&quot; is too large.</source>
        <translation>Der Eintrag „%1“ in „%2“ ist zu groß.</translation>
    </message>
    <message>
        <source>The cabinet &quot;%1&quot; cannot be unpacked into &quot;%2&quot;.</source>
        <translation>Das Cabinet-Archiv „%1“ kann nicht nach „%2“ entpackt werden.</translation>
    </message>
    <message>
        <source>The cabinet &quot;%1&quot; holds a file that would be written outside its folder.</source>
        <translation>Das Cabinet-Archiv „%1“ enthält eine Datei, die außerhalb ihres Ordners geschrieben würde.</translation>
    </message>
    <message>
        <source>The cabinet &quot;%1&quot; is too large to unpack.</source>
        <translation>Das Cabinet-Archiv „%1“ ist zu groß zum Entpacken.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; would be written outside its folder.</source>
        <translation>Der Eintrag „%1“ würde außerhalb seines Ordners geschrieben.</translation>
    </message>
</context>
<context>
    <name>mv::ConfinedFolder</name>
    <message>
        <source>The folder &quot;%1&quot; cannot be opened.</source>
        <translation>Der Ordner „%1“ kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; in &quot;%2&quot; cannot be used.</source>
        <translation>Die Datei „%1“ in „%2“ kann nicht verwendet werden.</translation>
    </message>
</context>
<context>
    <name>mv::FormatByteSize</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 KBytes</source>
        <translation>%1 KByte</translation>
    </message>
    <message>
        <source>%1 MBytes</source>
        <translation>%1 MByte</translation>
    </message>
    <message>
        <source>%1 GBytes</source>
        <translation>%1 GByte</translation>
    </message>
</context>
<context>
    <name>mv::PictureLimits</name>
    <message>
        <source>%1 declares no picture size</source>
        <translation>%1 gibt keine Bildgröße an</translation>
    </message>
    <message>
        <source>%1 x %2 pixels</source>
        <translation>%1 × %2 Pixel</translation>
    </message>
    <message>
        <source>%1 is too large (%2; at most %3 megapixels)</source>
        <extracomment>%1 is a picture file, %2 its size (&quot;60000 x 60000 pixels&quot;), %3 a number.</extracomment>
        <translation>%1 ist zu groß (%2; höchstens %3 Megapixel)</translation>
    </message>
    <message>
        <source>%1 is too large for its file size (%2 in %3 bytes)</source>
        <extracomment>%1 is a picture file, %2 its size (&quot;9000 x 9000 pixels&quot;), %3 the file&apos;s bytes.</extracomment>
        <translation>%1 ist für die Dateigröße zu groß (%2 in %3 Bytes)</translation>
    </message>
</context>
<context>
    <name>mv::Registry</name>
    <message>
        <source>The settings database &apos;%1&apos; cannot be opened: permission denied</source>
        <translation>Die Einstellungsdatenbank „%1“ kann nicht geöffnet werden: Zugriff verweigert</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Die Daten für „%1“ konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Failed to get data for &apos;%1&apos;</source>
        <translation>Die Daten für „%1“ konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Ungültiger Datentyp für „%1“</translation>
    </message>
    <message>
        <source>The settings database &apos;%1&apos; cannot be created: %2</source>
        <translation>Die Einstellungsdatenbank „%1“ kann nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>The settings database &apos;%1&apos; cannot be opened: %2</source>
        <translation>Die Einstellungsdatenbank „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The settings database &apos;%1&apos; is damaged: %2</source>
        <translation>Die Einstellungsdatenbank „%1“ ist beschädigt: %2</translation>
    </message>
    <message>
        <source>The settings database &apos;%1&apos; cannot be read: %2</source>
        <translation>Die Einstellungsdatenbank „%1“ kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>mv::XmlDocument</name>
    <message>
        <source>The XML document is not well-formed.</source>
        <translation>Das XML-Dokument ist nicht wohlgeformt.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read.</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large.</source>
        <translation>Die Datei „%1“ ist zu groß.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not well-formed XML.</source>
        <translation>Die Datei „%1“ ist kein wohlgeformtes XML.</translation>
    </message>
</context>
</TS>
