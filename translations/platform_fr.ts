<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>mv::Cabinet</name>
    <message>
        <source>The file &quot;%1&quot; cannot be opened.</source>
        <translation>Le fichier « %1 » ne peut pas être ouvert.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a cabinet.</source>
        <translation>Le fichier « %1 » n&apos;est pas une archive Cabinet.</translation>
    </message>
    <message>
        <source>The cabinet &quot;%1&quot; is damaged.</source>
        <translation>L&apos;archive Cabinet « %1 » est endommagée.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; of &quot;%2&quot; is too large.</source>
        <translation>L&apos;entrée « %1 » de « %2 » est trop volumineuse.</translation>
    </message>
    <message>
        <source>The cabinet &quot;%1&quot; cannot be unpacked into &quot;%2&quot;.</source>
        <translation>L&apos;archive Cabinet « %1 » ne peut pas être décompressée dans « %2 ».</translation>
    </message>
    <message>
        <source>The cabinet &quot;%1&quot; holds a file that would be written outside its folder.</source>
        <translation>L&apos;archive Cabinet « %1 » contient un fichier qui serait écrit hors de son dossier.</translation>
    </message>
    <message>
        <source>The cabinet &quot;%1&quot; is too large to unpack.</source>
        <translation>L&apos;archive Cabinet « %1 » est trop volumineuse pour être décompressée.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; would be written outside its folder.</source>
        <translation>L&apos;entrée « %1 » serait écrite hors de son dossier.</translation>
    </message>
</context>
<context>
    <name>mv::ConfinedFolder</name>
    <message>
        <source>The folder &quot;%1&quot; cannot be opened.</source>
        <translation>Le dossier « %1 » ne peut pas être ouvert.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; in &quot;%2&quot; cannot be used.</source>
        <translation>Le fichier « %1 » dans « %2 » ne peut pas être utilisé.</translation>
    </message>
</context>
<context>
    <name>mv::FormatByteSize</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>%1 KBytes</source>
        <translation>%1 Ko</translation>
    </message>
    <message>
        <source>%1 MBytes</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 GBytes</source>
        <translation>%1 Go</translation>
    </message>
</context>
<context>
    <name>mv::PictureLimits</name>
    <message>
        <source>%1 declares no picture size</source>
        <translation>L&apos;image %1 n&apos;indique aucune taille</translation>
    </message>
    <message>
        <source>%1 x %2 pixels</source>
        <translation>%1 × %2 pixels</translation>
    </message>
    <message>
        <source>%1 is too large (%2; at most %3 megapixels)</source>
        <extracomment>%1 is a picture file, %2 its size (&quot;60000 x 60000 pixels&quot;), %3 a number.</extracomment>
        <translation>L&apos;image %1 est trop grande (%2 ; au plus %3 mégapixels)</translation>
    </message>
    <message>
        <source>%1 is too large for its file size (%2 in %3 bytes)</source>
        <extracomment>%1 is a picture file, %2 its size (&quot;9000 x 9000 pixels&quot;), %3 the file&apos;s bytes.</extracomment>
        <translation>L&apos;image %1 est trop grande pour la taille de son fichier (%2 dans %3 octets)</translation>
    </message>
</context>
<context>
    <name>mv::Registry</name>
    <message>
        <source>The settings database &apos;%1&apos; cannot be opened: permission denied</source>
        <translation>La base de données des paramètres « %1 » ne peut pas être ouverte : accès refusé</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Impossible d&apos;enregistrer les données de « %1 »</translation>
    </message>
    <message>
        <source>Failed to get data for &apos;%1&apos;</source>
        <translation>Impossible de lire les données de « %1 »</translation>
    </message>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Type de données non valide pour « %1 »</translation>
    </message>
    <message>
        <source>The settings database &apos;%1&apos; cannot be created: %2</source>
        <translation>La base de données des paramètres « %1 » ne peut pas être créée : %2</translation>
    </message>
    <message>
        <source>The settings database &apos;%1&apos; cannot be opened: %2</source>
        <translation>La base de données des paramètres « %1 » ne peut pas être ouverte : %2</translation>
    </message>
    <message>
        <source>The settings database &apos;%1&apos; is damaged: %2</source>
        <translation>La base de données des paramètres « %1 » est endommagée : %2</translation>
    </message>
    <message>
        <source>The settings database &apos;%1&apos; cannot be read: %2</source>
        <translation>La base de données des paramètres « %1 » ne peut pas être lue : %2</translation>
    </message>
</context>
<context>
    <name>mv::XmlDocument</name>
    <message>
        <source>The XML document is not well-formed.</source>
        <translation>Le document XML n&apos;est pas bien formé.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read.</source>
        <translation>Le fichier « %1 » ne peut pas être lu.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large.</source>
        <translation>Le fichier « %1 » est trop volumineux.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not well-formed XML.</source>
        <translation>Le fichier « %1 » n&apos;est pas un XML bien formé.</translation>
    </message>
</context>
</TS>
