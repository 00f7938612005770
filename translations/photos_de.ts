<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>mv::MessageSize</name>
    <message>
        <source>Message size: %1</source>
        <extracomment>%1 is the size, such as &quot;2.48 KBytes&quot;</extracomment>
        <translation>Nachrichtengröße: %1</translation>
    </message>
    <message>
        <source>Message size: %1 of %2 allowed</source>
        <translation>Nachrichtengröße: %1 von erlaubten %2</translation>
    </message>
</context>
<context>
    <name>mv::ResizeDialog</name>
    <message>
        <source>Keep location</source>
        <translation>Standort beibehalten</translation>
    </message>
    <message>
        <source>This photo shows where it was taken; sent as is, the location goes with it.</source>
        <translation>Dieses Foto zeigt, wo es aufgenommen wurde; unverändert gesendet, geht der Standort mit.</translation>
    </message>
    <message>
        <source>These photos show where they were taken; sent as is, the location goes with them.</source>
        <translation>Diese Fotos zeigen, wo sie aufgenommen wurden; unverändert gesendet, geht der Standort mit.</translation>
    </message>
    <message>
        <source>As is</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>LOW</source>
        <translation>NIEDRIG</translation>
    </message>
    <message>
        <source>MEDIUM</source>
        <translation>MITTEL</translation>
    </message>
    <message>
        <source>HIGH</source>
        <translation>HOCH</translation>
    </message>
    <message>
        <source>MAXIMUM</source>
        <translation>MAXIMAL</translation>
    </message>
    <message>
        <source>This host cannot convert pictures.</source>
        <translation>Diese Host-Anwendung kann keine Bilder umwandeln.</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <source>Optimize</source>
        <translation>Optimieren</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Enter a width from %1 to %2 pixels.</source>
        <translation>Geben Sie eine Breite von %1 bis %2 Pixeln ein.</translation>
    </message>
    <message>
        <source>Enter a height from %1 to %2 pixels.</source>
        <translation>Geben Sie eine Höhe von %1 bis %2 Pixeln ein.</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>You can use JPEG and GIF images only!
Do you wish to convert 
%1
to JPEG format?</source>
        <translation>Sie können nur JPEG- und GIF-Bilder verwenden!
Möchten Sie 
%1
in das JPEG-Format umwandeln?</translation>
    </message>
</context>
</TS>
