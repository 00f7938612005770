<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>OAuth2Text</name>
    <message>
        <source>Sign in with %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sign-in with %1 is no longer valid: it was withdrawn or has expired. Sign in with %1 again in the mail settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mailvane is not signed in with %1. Sign in with %1 in the mail settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 refused the sign-in (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 refused the sign-in (%2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be reached to sign in. Check the connection to the internet and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 sent an answer to the sign-in that Mailvane cannot read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No client id for %1 is set, so Mailvane cannot sign in there. The user guide says how to register one (&quot;Signing in with OAuth2&quot;).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The browser returned an answer that does not belong to this sign-in. Sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mailvane could not wait for the browser&apos;s answer on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mailvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sign-in has reached Mailvane. You can close this page.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SentText</name>
    <message>
        <source>Sent to %1 at %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>About %1 s left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1 min %2 s left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1 h %2 min left</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mv::SendProgressDialog</name>
    <message>
        <source>Waiting for the server to confirm the message...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
