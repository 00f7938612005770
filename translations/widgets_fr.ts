<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>mv::OverflowRow</name>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
</context>
</TS>
