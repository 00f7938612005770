<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>mv::MessageSize</name>
    <message>
        <source>Message size: %1</source>
        <extracomment>%1 is the size, such as &quot;2.48 KBytes&quot;</extracomment>
        <translation>Taille du message&#xa0;: %1</translation>
    </message>
    <message>
        <source>Message size: %1 of %2 allowed</source>
        <translation>Taille du message&#xa0;: %1 sur %2 autorisés</translation>
    </message>
</context>
<context>
    <name>mv::ResizeDialog</name>
    <message>
        <source>Keep location</source>
        <translation>Conserver la position</translation>
    </message>
    <message>
        <source>This photo shows where it was taken; sent as is, the location goes with it.</source>
        <translation>Cette photo indique où elle a été prise&#xa0;; envoyée telle quelle, elle transmet aussi la position.</translation>
    </message>
    <message>
        <source>These photos show where they were taken; sent as is, the location goes with them.</source>
        <translation>Ces photos indiquent où elles ont été prises&#xa0;; envoyées telles quelles, elles transmettent aussi la position.</translation>
    </message>
    <message>
        <source>As is</source>
        <translation>Tel quel</translation>
    </message>
    <message>
        <source>LOW</source>
        <translation>BASSE</translation>
    </message>
    <message>
        <source>MEDIUM</source>
        <translation>MOYENNE</translation>
    </message>
    <message>
        <source>HIGH</source>
        <translation>HAUTE</translation>
    </message>
    <message>
        <source>MAXIMUM</source>
        <translation>MAXIMALE</translation>
    </message>
    <message>
        <source>This host cannot convert pictures.</source>
        <translation>Cette application hôte ne peut pas convertir les images.</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Redimensionner</translation>
    </message>
    <message>
        <source>Optimize</source>
        <translation>Optimiser</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Taille&#xa0;:</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualité&#xa0;:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Enter a width from %1 to %2 pixels.</source>
        <translation>Saisissez une largeur de %1 à %2 pixels.</translation>
    </message>
    <message>
        <source>Enter a height from %1 to %2 pixels.</source>
        <translation>Saisissez une hauteur de %1 à %2 pixels.</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>You can use JPEG and GIF images only!
Do you wish to convert 
%1
to JPEG format?</source>
        <translation>Vous ne pouvez utiliser que des images JPEG et GIF&#xa0;!
Voulez-vous convertir 
%1
au format JPEG&#xa0;?</translation>
    </message>
</context>
</TS>
