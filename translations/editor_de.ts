<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>mv::ColourPicker</name>
    <message>
        <source>&amp;More Colors...</source>
        <translation>&amp;Weitere Farben...</translation>
    </message>
</context>
<context>
    <name>mv::EditorActions</name>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>A&amp;lles auswählen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Picture...</source>
        <translation>&amp;Bild...</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>&amp;Horizontal Line</source>
        <translation>&amp;Horizontale Linie</translation>
    </message>
    <message>
        <source>Horizontal Line</source>
        <translation>Horizontale Linie</translation>
    </message>
    <message>
        <source>Hypertext &amp;Link...</source>
        <translation>Hyper&amp;link...</translation>
    </message>
    <message>
        <source>Hypertext Link</source>
        <translation>Hyperlink</translation>
    </message>
    <message>
        <source>&amp;Bullets</source>
        <translation>&amp;Aufzählungszeichen</translation>
    </message>
    <message>
        <source>Bullets</source>
        <translation>Aufzählungszeichen</translation>
    </message>
    <message>
        <source>&amp;Numbering</source>
        <translation>&amp;Nummerierung</translation>
    </message>
    <message>
        <source>Numbering</source>
        <translation>Nummerierung</translation>
    </message>
    <message>
        <source>Align &amp;Left</source>
        <translation>&amp;Linksbündig</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align &amp;Right</source>
        <translation>&amp;Rechtsbündig</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Align &amp;Center</source>
        <translation>&amp;Zentriert</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>&amp;Justify</source>
        <translation>&amp;Blocksatz</translation>
    </message>
    <message>
        <source>Justify</source>
        <translation>Blocksatz</translation>
    </message>
    <message>
        <source>Paragraph &amp;Background Color...</source>
        <translation>Absatz&amp;hintergrundfarbe...</translation>
    </message>
    <message>
        <source>Paragraph Background Color</source>
        <translation>Absatzhintergrundfarbe</translation>
    </message>
    <message>
        <source>&amp;Insert Table...</source>
        <translation>&amp;Tabelle einfügen...</translation>
    </message>
    <message>
        <source>Insert Table</source>
        <translation>Tabelle einfügen</translation>
    </message>
    <message>
        <source>Insert Row &amp;Above</source>
        <translation>Zeile &amp;oberhalb einfügen</translation>
    </message>
    <message>
        <source>Insert Row Above</source>
        <translation>Zeile oberhalb einfügen</translation>
    </message>
    <message>
        <source>Insert Row &amp;Below</source>
        <translation>Zeile &amp;unterhalb einfügen</translation>
    </message>
    <message>
        <source>Insert Row Below</source>
        <translation>Zeile unterhalb einfügen</translation>
    </message>
    <message>
        <source>Insert Column &amp;Left</source>
        <translation>Spalte &amp;links einfügen</translation>
    </message>
    <message>
        <source>Insert Column Left</source>
        <translation>Spalte links einfügen</translation>
    </message>
    <message>
        <source>Insert Column &amp;Right</source>
        <translation>Spalte &amp;rechts einfügen</translation>
    </message>
    <message>
        <source>Insert Column Right</source>
        <translation>Spalte rechts einfügen</translation>
    </message>
    <message>
        <source>Delete R&amp;ows</source>
        <translation>&amp;Zeilen löschen</translation>
    </message>
    <message>
        <source>Delete Rows</source>
        <translation>Zeilen löschen</translation>
    </message>
    <message>
        <source>Delete &amp;Columns</source>
        <translation>&amp;Spalten löschen</translation>
    </message>
    <message>
        <source>Delete Columns</source>
        <translation>Spalten löschen</translation>
    </message>
    <message>
        <source>&amp;Delete Table</source>
        <translation>Ta&amp;belle löschen</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>Tabelle löschen</translation>
    </message>
    <message>
        <source>&amp;Merge Cells</source>
        <translation>Zellen &amp;verbinden</translation>
    </message>
    <message>
        <source>Merge Cells</source>
        <translation>Zellen verbinden</translation>
    </message>
    <message>
        <source>&amp;Split Cells...</source>
        <translation>Zellen &amp;teilen...</translation>
    </message>
    <message>
        <source>Split Cells</source>
        <translation>Zellen teilen</translation>
    </message>
    <message>
        <source>Table &amp;Properties...</source>
        <translation>Tabellen&amp;eigenschaften...</translation>
    </message>
    <message>
        <source>Table Properties</source>
        <translation>Tabelleneigenschaften</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Fett</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Kursiv</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Unterstrichen</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Text &amp;Color...</source>
        <translation>&amp;Textfarbe...</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Text Bac&amp;kground Color...</source>
        <translation>Text&amp;hintergrundfarbe...</translation>
    </message>
    <message>
        <source>Text Background Color</source>
        <translation>Texthintergrundfarbe</translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation>S&amp;chriftart...</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>&amp;Background...</source>
        <extracomment>the message&apos;s page background</extracomment>
        <translation>&amp;Hintergrund...</translation>
    </message>
    <message>
        <source>Background</source>
        <extracomment>the message&apos;s page background</extracomment>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Remove For&amp;matting</source>
        <translation>&amp;Formatierung entfernen</translation>
    </message>
    <message>
        <source>Remove Formatting</source>
        <translation>Formatierung entfernen</translation>
    </message>
    <message>
        <source>Error loading image file.

Possible reasons:
- the file has image in format which is not supported by this application;
- the file does not contain an image;
- the file is corrupted;
- the file is opened and locked by another application.</source>
        <translation>Fehler beim Laden der Bilddatei.

Mögliche Ursachen:
- das Bild in der Datei hat ein Format, das diese Anwendung nicht unterstützt;
- die Datei enthält kein Bild;
- die Datei ist beschädigt;
- die Datei ist von einer anderen Anwendung geöffnet und gesperrt.</translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation>&amp;Text</translation>
    </message>
    <message>
        <source>P&amp;aragraph</source>
        <translation>Ab&amp;satz</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>Ta&amp;ble</source>
        <translation>Ta&amp;belle</translation>
    </message>
    <message>
        <source>Insert Picture</source>
        <translation>Bild einfügen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>No Color</source>
        <extracomment>the colour picker&apos;s button that takes the colour away</extracomment>
        <translation>Keine Farbe</translation>
    </message>
    <message>
        <source>Automatic</source>
        <extracomment>the colour picker&apos;s button for the text&apos;s usual colour</extracomment>
        <translation>Automatisch</translation>
    </message>
</context>
<context>
    <name>mv::EditorDialogs</name>
    <message>
        <source>None</source>
        <extracomment>on a colour button: no colour chosen</extracomment>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Hypertext Link</source>
        <translation>Hyperlink</translation>
    </message>
    <message>
        <source>&amp;Text:</source>
        <translation>&amp;Text:</translation>
    </message>
    <message>
        <source>T&amp;arget:</source>
        <translation>&amp;Ziel:</translation>
    </message>
    <message>
        <source>Insert Table</source>
        <translation>Tabelle einfügen</translation>
    </message>
    <message>
        <source>&amp;Rows:</source>
        <translation>&amp;Zeilen:</translation>
    </message>
    <message>
        <source>&amp;Columns:</source>
        <translation>&amp;Spalten:</translation>
    </message>
    <message>
        <source>&amp;Border width:</source>
        <translation>&amp;Rahmenbreite:</translation>
    </message>
    <message>
        <source>Table Properties</source>
        <translation>Tabelleneigenschaften</translation>
    </message>
    <message>
        <source>Border co&amp;lor:</source>
        <translation>Rahmen&amp;farbe:</translation>
    </message>
    <message>
        <source>Cell &amp;padding:</source>
        <translation>&amp;Innenabstand der Zellen:</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <extracomment>the table&apos;s width, in percent of the page</extracomment>
        <translation>&amp;Breite:</translation>
    </message>
    <message>
        <source>Fit the contents</source>
        <extracomment>the table&apos;s width when none is set: as wide as its contents need</extracomment>
        <translation>Passend zum Inhalt</translation>
    </message>
    <message>
        <source>&amp;No color</source>
        <translation>&amp;Keine Farbe</translation>
    </message>
    <message>
        <source>&amp;Cell background:</source>
        <translation>Zellen&amp;hintergrund:</translation>
    </message>
    <message>
        <source>Split Cells</source>
        <translation>Zellen teilen</translation>
    </message>
    <message>
        <source>Background</source>
        <extracomment>the title of the dialog of the message&apos;s page background</extracomment>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>&amp;Farbe:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>No &amp;Picture</source>
        <translation>Kein &amp;Bild</translation>
    </message>
    <message>
        <source>Background Picture</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>P&amp;icture:</source>
        <translation>B&amp;ild:</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <extracomment>a file type in the file dialog; %1 is the list of name patterns</extracomment>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>mv::MessageEditor</name>
    <message>
        <source>Ctrl+click to follow the link</source>
        <translation>Ctrl+Klick, um dem Link zu folgen</translation>
    </message>
</context>
<context>
    <name>mv::SpellChecker</name>
    <message>
        <source>Unable to save the word to &quot;%1&quot;.</source>
        <translation>Das Wort kann nicht in „%1“ gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>mv::SpellHighlighter</name>
    <message>
        <source>No spelling dictionary for %1</source>
        <translation>Kein Rechtschreibwörterbuch für %1</translation>
    </message>
    <message>
        <source>(No Spelling Suggestions)</source>
        <translation>(Keine Rechtschreibvorschläge)</translation>
    </message>
    <message>
        <source>&amp;Add to Dictionary</source>
        <translation>&amp;Zum Wörterbuch hinzufügen</translation>
    </message>
    <message>
        <source>I&amp;gnore All</source>
        <translation>Alle i&amp;gnorieren</translation>
    </message>
</context>
</TS>
