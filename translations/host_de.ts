<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>None of these files can be sent as a photo:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These files cannot be sent as photos and were left out; the others are sent:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mv::GalleryWindow</name>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Plug-ins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No photos in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 photos, %2 selected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
