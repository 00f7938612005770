<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>MessageSize</name>
    <message>
        <source>Message size: %1 of %2 allowed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mv::ResizeDialog</name>
    <message>
        <source>Keep location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This photo shows where it was taken; sent as is, the location goes with it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These photos show where they were taken; sent as is, the location goes with them.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
