<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>mv::MailSettingsDialog</name>
    <message>
        <source>Signed in with %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not signed in with %1 yet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mv::SignInWaitDialog</name>
    <message>
        <source>Sign in with %1 in your browser, then come back here. If no browser opened, open this link in one:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
