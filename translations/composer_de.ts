<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DraftStore</name>
    <message>
        <source>The user data folder is not known.</source>
        <translation>Der Ordner für Benutzerdaten ist nicht bekannt.</translation>
    </message>
    <message>
        <source>The draft cannot be saved.</source>
        <translation>Der Entwurf kann nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The draft cannot be saved in &apos;%1&apos;: %2.</source>
        <translation>Der Entwurf kann nicht in „%1“ gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>The draft&apos;s files cannot be kept.</source>
        <translation>Die Dateien des Entwurfs können nicht aufbewahrt werden.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; of the draft cannot be kept in &apos;%2&apos;.</source>
        <translation>Die Datei „%1“ des Entwurfs kann nicht in „%2“ aufbewahrt werden.</translation>
    </message>
</context>
<context>
    <name>mv::ComboEntries</name>
    <message>
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
</context>
<context>
    <name>mv::ComposerWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Send Mail</source>
        <translation>E-Mail &amp;senden</translation>
    </message>
    <message>
        <source>Mail Se&amp;ttings...</source>
        <translation>E-Mail-&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Show &amp;Templates</source>
        <translation>&amp;Vorlagen anzeigen</translation>
    </message>
    <message>
        <source>Show &amp;Images</source>
        <translation>&amp;Bilder anzeigen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Mailvane</source>
        <translation>&amp;Über Mailvane</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Discard this message?</source>
        <translation>Diese Nachricht verwerfen?</translation>
    </message>
    <message>
        <source>Send Mail</source>
        <extracomment>Caption of the tool bar&apos;s send button, beside its picture; the button is narrow.</extracomment>
        <translation>E-Mail senden</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Hide/Show Templates</source>
        <translation>Vorlagen aus-/einblenden</translation>
    </message>
    <message>
        <source>Show/Hide photos</source>
        <translation>Fotos ein-/ausblenden</translation>
    </message>
    <message>
        <source> To:</source>
        <extracomment>Label of the recipients&apos; field; the leading space sets it off the window&apos;s edge.</extracomment>
        <translation> An:</translation>
    </message>
    <message>
        <source> CC:</source>
        <extracomment>Label of the copy recipients&apos; field (carbon copy); keep the leading space.</extracomment>
        <translation> Cc:</translation>
    </message>
    <message>
        <source> Subject:</source>
        <extracomment>Label of the subject field; keep the leading space.</extracomment>
        <translation> Betreff:</translation>
    </message>
    <message>
        <source>  Templates</source>
        <extracomment>Heading of the template panel; the two leading spaces indent it.</extracomment>
        <translation>  Vorlagen</translation>
    </message>
    <message>
        <source>  Images</source>
        <extracomment>Heading of the photo panel; the two leading spaces indent it.</extracomment>
        <translation>  Bilder</translation>
    </message>
</context>
<context>
    <name>mv::EditorControls</name>
    <message>
        <source>Link!</source>
        <extracomment>Title of the box that shows a link&apos;s address when the user follows the link.</extracomment>
        <translation>Link!</translation>
    </message>
</context>
<context>
    <name>mv::FormatBar</name>
    <message>
        <source>Font</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Text Background Color</source>
        <translation>Texthintergrundfarbe</translation>
    </message>
    <message>
        <source>Paragraph Background Color</source>
        <translation>Absatzhintergrundfarbe</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Justify</source>
        <translation>Blocksatz</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Hypertext Link</source>
        <translation>Hyperlink</translation>
    </message>
    <message>
        <source>Horizontal Line</source>
        <translation>Horizontale Linie</translation>
    </message>
    <message>
        <source>Bullets</source>
        <translation>Aufzählungszeichen</translation>
    </message>
    <message>
        <source>Numbering</source>
        <translation>Nummerierung</translation>
    </message>
    <message>
        <source>Insert Table</source>
        <translation>Tabelle einfügen</translation>
    </message>
    <message>
        <source>Insert Column Left</source>
        <translation>Spalte links einfügen</translation>
    </message>
    <message>
        <source>Insert Row Above</source>
        <translation>Zeile oberhalb einfügen</translation>
    </message>
    <message>
        <source>Delete Columns</source>
        <translation>Spalten löschen</translation>
    </message>
    <message>
        <source>Delete Rows</source>
        <translation>Zeilen löschen</translation>
    </message>
    <message>
        <source>Split Cells</source>
        <translation>Zellen teilen</translation>
    </message>
    <message>
        <source>Merge Cells</source>
        <translation>Zellen verbinden</translation>
    </message>
</context>
<context>
    <name>mv::HistoryFile</name>
    <message>
        <source>The history file &quot;%1&quot; could not be written: %2.</source>
        <translation>Die Verlaufsdatei „%1“ konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>another Mailvane window kept it locked</source>
        <extracomment>Why the history file could not be written (ends a sentence).</extracomment>
        <translation>ein anderes Mailvane-Fenster hielt sie gesperrt</translation>
    </message>
    <message>
        <source>its lock file could not be created</source>
        <extracomment>Why the history file could not be written (ends a sentence).</extracomment>
        <translation>ihre Sperrdatei konnte nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>mv::MessageDrafts</name>
    <message>
        <source>Restore the message you were writing on %1?</source>
        <translation>Die Nachricht wiederherstellen, an der Sie am %1 geschrieben haben?</translation>
    </message>
</context>
<context>
    <name>mv::MessageSender</name>
    <message>
        <source>Make the photos smaller to fit (about %1 MB)?</source>
        <translation>Die Fotos verkleinern, damit die Nachricht passt (etwa %1 MB)?</translation>
    </message>
    <message>
        <source>The photos could not be made smaller.</source>
        <translation>Die Fotos konnten nicht verkleinert werden.</translation>
    </message>
    <message>
        <source>Invalid settings</source>
        <translation>Ungültige Einstellungen</translation>
    </message>
</context>
<context>
    <name>mv::PhotoPlacer</name>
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
        <source>This host cannot convert pictures.</source>
        <translation>Diese Host-Anwendung kann keine Bilder umwandeln.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>mv::PhotoStrip</name>
    <message>
        <source>No photo</source>
        <translation>Kein Foto</translation>
    </message>
</context>
<context>
    <name>mv::TemplateApplier</name>
    <message>
        <source>Move photos to a new template?</source>
        <translation>Fotos in eine neue Vorlage übernehmen?</translation>
    </message>
</context>
</TS>
