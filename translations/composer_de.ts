<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>mv::ComboEntries</name>
    <message>
        <source>Empty</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail Se&amp;ttings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Mailvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mv::FormatBar</name>
    <message>
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mv::MessageDrafts</name>
    <message>
        <source>Restore the message you were writing on %1?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mv::MessageSender</name>
    <message>
        <source>Make the photos smaller to fit (about %1 MB)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The photos could not be made smaller.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mv::PhotoStrip</name>
    <message>
        <source>No photo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
