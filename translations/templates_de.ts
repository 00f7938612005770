<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>mv::BlankDesign</name>
    <message>
        <source>Cannot write %1: %2</source>
        <extracomment>%1 is a file, %2 the system&apos;s reason.</extracomment>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>mv::TemplateCatalogue</name>
    <message>
        <source>The letter &quot;%1&quot; holds a file that would be written outside its folder.</source>
        <translation>Der Brief „%1“ enthält eine Datei, die außerhalb seines Ordners geschrieben würde.</translation>
    </message>
    <message>
        <source>The package &quot;%1&quot; holds a file that would be written outside its folder.</source>
        <translation>Das Paket „%1“ enthält eine Datei, die außerhalb seines Ordners geschrieben würde.</translation>
    </message>
    <message>
        <source>The letter &quot;%1&quot; is too large to unpack.</source>
        <translation>Der Brief „%1“ ist zu groß zum Entpacken.</translation>
    </message>
    <message>
        <source>The package &quot;%1&quot; is too large to unpack.</source>
        <translation>Das Paket „%1“ ist zu groß zum Entpacken.</translation>
    </message>
    <message>
        <source>The package &quot;%1&quot; holds no &quot;%2&quot;.</source>
        <translation>Das Paket „%1“ enthält keine Datei „%2“.</translation>
    </message>
    <message>
        <source>The letter &quot;%1&quot; holds no &quot;%2&quot;.</source>
        <translation>Der Brief „%1“ enthält keine Datei „%2“.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is no letter: its &quot;%2&quot; does not say &quot;Type=Letter&quot;.</source>
        <translation>Die Datei „%1“ ist kein Brief: ihre Datei „%2“ enthält nicht „Type=Letter“.</translation>
    </message>
    <message>
        <source>%1 It is left out of the template list.</source>
        <extracomment>%1 is the sentence that says what is wrong with the template.</extracomment>
        <translation>%1 Der Eintrag wird nicht in die Vorlagenliste aufgenommen.</translation>
    </message>
    <message>
        <source>Blank</source>
        <extracomment>The first entry of the template list: a white page without a design.</extracomment>
        <translation>Leer</translation>
    </message>
</context>
<context>
    <name>mv::TemplatePackage</name>
    <message>
        <source>The template &quot;%1&quot; has no design file &quot;%2&quot;.</source>
        <translation>Die Vorlage „%1“ hat keine Designdatei „%2“.</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; can no longer be opened. It may have been moved, deleted or damaged.</source>
        <translation>Die Vorlage „%1“ kann nicht mehr geöffnet werden. Sie wurde möglicherweise verschoben, gelöscht oder beschädigt.</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; is too large to be unpacked.</source>
        <translation>Die Vorlage „%1“ ist zu groß zum Entpacken.</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; is damaged and cannot be used.</source>
        <translation>Die Vorlage „%1“ ist beschädigt und kann nicht verwendet werden.</translation>
    </message>
</context>
<context>
    <name>mv::TemplatePictures</name>
    <message>
        <source>No Preview</source>
        <extracomment>First of three lines on the picture of a letter in the template list (80 pixels wide).</extracomment>
        <translation>Keine Vorschau</translation>
    </message>
    <message>
        <source>Template</source>
        <extracomment>Last of the three lines: &quot;No Preview&quot;, &quot;IncrediMail&quot;, &quot;Template&quot;.</extracomment>
        <translation>Vorlage</translation>
    </message>
</context>
</TS>
