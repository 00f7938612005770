<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>mv::BlankDesign</name>
    <message>
        <source>Cannot write %1: %2</source>
        <extracomment>%1 is a file, %2 the system&apos;s reason.</extracomment>
        <translation>Impossible d&apos;écrire %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>mv::TemplateCatalogue</name>
    <message>
        <source>The letter &quot;%1&quot; holds a file that would be written outside its folder.</source>
        <translation>La lettre «&#xa0;%1&#xa0;» contient un fichier qui serait écrit hors de son dossier.</translation>
    </message>
    <message>
        <source>The package &quot;%1&quot; holds a file that would be written outside its folder.</source>
        <translation>Le paquet «&#xa0;%1&#xa0;» contient un fichier qui serait écrit hors de son dossier.</translation>
    </message>
    <message>
        <source>The letter &quot;%1&quot; is too large to unpack.</source>
        <translation>La lettre «&#xa0;%1&#xa0;» est trop volumineuse pour être décompressée.</translation>
    </message>
    <message>
        <source>The package &quot;%1&quot; is too large to unpack.</source>
        <translation>Le paquet «&#xa0;%1&#xa0;» est trop volumineux pour être décompressé.</translation>
    </message>
    <message>
        <source>The package &quot;%1&quot; holds no &quot;%2&quot;.</source>
        <translation>Le paquet «&#xa0;%1&#xa0;» ne contient pas de fichier «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>The letter &quot;%1&quot; holds no &quot;%2&quot;.</source>
        <translation>La lettre «&#xa0;%1&#xa0;» ne contient pas de fichier «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is no letter: its &quot;%2&quot; does not say &quot;Type=Letter&quot;.</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» n&apos;est pas une lettre&#xa0;: son fichier «&#xa0;%2&#xa0;» n&apos;indique pas «&#xa0;Type=Letter&#xa0;».</translation>
    </message>
    <message>
        <source>%1 It is left out of the template list.</source>
        <extracomment>%1 is the sentence that says what is wrong with the template.</extracomment>
        <translation>%1 Cet élément est exclu de la liste des modèles.</translation>
    </message>
    <message>
        <source>Blank</source>
        <extracomment>The first entry of the template list: a white page without a design.</extracomment>
        <translation>Vide</translation>
    </message>
</context>
<context>
    <name>mv::TemplatePackage</name>
    <message>
        <source>The template &quot;%1&quot; has no design file &quot;%2&quot;.</source>
        <translation>Le modèle «&#xa0;%1&#xa0;» n&apos;a pas de fichier de mise en page «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; can no longer be opened. It may have been moved, deleted or damaged.</source>
        <translation>Le modèle «&#xa0;%1&#xa0;» ne peut plus être ouvert. Il a peut-être été déplacé, supprimé ou endommagé.</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; is too large to be unpacked.</source>
        <translation>Le modèle «&#xa0;%1&#xa0;» est trop volumineux pour être décompressé.</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; is damaged and cannot be used.</source>
        <translation>Le modèle «&#xa0;%1&#xa0;» est endommagé et ne peut pas être utilisé.</translation>
    </message>
</context>
<context>
    <name>mv::TemplatePictures</name>
    <message>
        <source>No Preview</source>
        <extracomment>First of three lines on the picture of a letter in the template list (80 pixels wide).</extracomment>
        <translation>Aucun aperçu</translation>
    </message>
    <message>
        <source>Template</source>
        <extracomment>Last of the three lines: &quot;No Preview&quot;, &quot;IncrediMail&quot;, &quot;Template&quot;.</extracomment>
        <translation>Modèle</translation>
    </message>
</context>
</TS>
