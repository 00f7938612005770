<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>mv::SpellHighlighter</name>
    <message>
        <source>No spelling dictionary for %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
