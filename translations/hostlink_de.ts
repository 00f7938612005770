<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>mv::ExceptionReport</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>mv::PluginRun</name>
    <message>
        <source>Unable to get IDList</source>
        <extracomment>IDList is the host&apos;s list of photos, named as the host names it.</extracomment>
        <translation>IDList kann nicht abgerufen werden</translation>
    </message>
    <message>
        <source>Unable to get SelItems</source>
        <extracomment>SelItems is the host&apos;s list of selected photos, named as the host names it.</extracomment>
        <translation>SelItems kann nicht abgerufen werden</translation>
    </message>
    <message>
        <source>Unable to connect to Vistrel</source>
        <translation>Keine Verbindung zu Vistrel möglich</translation>
    </message>
</context>
</TS>
