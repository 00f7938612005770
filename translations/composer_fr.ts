<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>DraftStore</name>
    <message>
        <source>The user data folder is not known.</source>
        <translation>Le dossier des données utilisateur est inconnu.</translation>
    </message>
    <message>
        <source>The draft cannot be saved.</source>
        <translation>Le brouillon ne peut pas être enregistré.</translation>
    </message>
    <message>
        <source>The draft cannot be saved in &apos;%1&apos;: %2.</source>
        <translation>Le brouillon ne peut pas être enregistré dans «&#xa0;%1&#xa0;»&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The draft&apos;s files cannot be kept.</source>
        <translation>Les fichiers du brouillon ne peuvent pas être conservés.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; of the draft cannot be kept in &apos;%2&apos;.</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» du brouillon ne peut pas être conservé dans «&#xa0;%2&#xa0;».</translation>
    </message>
</context>
<context>
    <name>mv::ComboEntries</name>
    <message>
        <source>Empty</source>
        <translation>Vide</translation>
    </message>
</context>
<context>
    <name>mv::ComposerWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Send Mail</source>
        <translation>&amp;Envoyer le message</translation>
    </message>
    <message>
        <source>Mail Se&amp;ttings...</source>
        <translation>&amp;Paramètres de messagerie...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>Show &amp;Templates</source>
        <translation>Afficher les &amp;modèles</translation>
    </message>
    <message>
        <source>Show &amp;Images</source>
        <translation>Afficher les &amp;images</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ai&amp;de</translation>
    </message>
    <message>
        <source>&amp;About Mailvane</source>
        <translation>À &amp;propos de Mailvane</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Modèles</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Discard this message?</source>
        <translation>Abandonner ce message&#xa0;?</translation>
    </message>
    <message>
        <source>Send Mail</source>
        <extracomment>Caption of the tool bar&apos;s send button, beside its picture; the button is narrow.</extracomment>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Hide/Show Templates</source>
        <translation>Masquer/afficher les modèles</translation>
    </message>
    <message>
        <source>Show/Hide photos</source>
        <translation>Afficher/masquer les photos</translation>
    </message>
    <message>
        <source> To:</source>
        <extracomment>Label of the recipients&apos; field; the leading space sets it off the window&apos;s edge.</extracomment>
        <translation> À&#xa0;:</translation>
    </message>
    <message>
        <source> CC:</source>
        <extracomment>Label of the copy recipients&apos; field (carbon copy); keep the leading space.</extracomment>
        <translation> Cc&#xa0;:</translation>
    </message>
    <message>
        <source> Subject:</source>
        <extracomment>Label of the subject field; keep the leading space.</extracomment>
        <translation> Objet&#xa0;:</translation>
    </message>
    <message>
        <source>  Templates</source>
        <extracomment>Heading of the template panel; the two leading spaces indent it.</extracomment>
        <translation>  Modèles</translation>
    </message>
    <message>
        <source>  Images</source>
        <extracomment>Heading of the photo panel; the two leading spaces indent it.</extracomment>
        <translation>  Images</translation>
    </message>
</context>
<context>
    <name>mv::EditorControls</name>
    <message>
        <source>Link!</source>
        <extracomment>Title of the box that shows a link&apos;s address when the user follows the link.</extracomment>
        <translation>Lien&#xa0;!</translation>
    </message>
</context>
<context>
    <name>mv::FormatBar</name>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Taille de police</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Text Background Color</source>
        <translation>Couleur d&apos;arrière-plan du texte</translation>
    </message>
    <message>
        <source>Paragraph Background Color</source>
        <translation>Couleur d&apos;arrière-plan du paragraphe</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>Justify</source>
        <translation>Justifier</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Hypertext Link</source>
        <translation>Lien hypertexte</translation>
    </message>
    <message>
        <source>Horizontal Line</source>
        <translation>Ligne horizontale</translation>
    </message>
    <message>
        <source>Bullets</source>
        <translation>Puces</translation>
    </message>
    <message>
        <source>Numbering</source>
        <translation>Numérotation</translation>
    </message>
    <message>
        <source>Insert Table</source>
        <translation>Insérer un tableau</translation>
    </message>
    <message>
        <source>Insert Column Left</source>
        <translation>Insérer une colonne à gauche</translation>
    </message>
    <message>
        <source>Insert Row Above</source>
        <translation>Insérer une ligne au-dessus</translation>
    </message>
    <message>
        <source>Delete Columns</source>
        <translation>Supprimer les colonnes</translation>
    </message>
    <message>
        <source>Delete Rows</source>
        <translation>Supprimer les lignes</translation>
    </message>
    <message>
        <source>Split Cells</source>
        <translation>Scinder les cellules</translation>
    </message>
    <message>
        <source>Merge Cells</source>
        <translation>Fusionner les cellules</translation>
    </message>
</context>
<context>
    <name>mv::HistoryFile</name>
    <message>
        <source>The history file &quot;%1&quot; could not be written: %2.</source>
        <translation>Le fichier d&apos;historique «&#xa0;%1&#xa0;» n&apos;a pas pu être écrit&#xa0;: %2.</translation>
    </message>
    <message>
        <source>another Mailvane window kept it locked</source>
        <extracomment>Why the history file could not be written (ends a sentence).</extracomment>
        <translation>une autre fenêtre de Mailvane le gardait verrouillé</translation>
    </message>
    <message>
        <source>its lock file could not be created</source>
        <extracomment>Why the history file could not be written (ends a sentence).</extracomment>
        <translation>son fichier de verrou n&apos;a pas pu être créé</translation>
    </message>
</context>
<context>
    <name>mv::MessageDrafts</name>
    <message>
        <source>Restore the message you were writing on %1?</source>
        <translation>Restaurer le message que vous rédigiez le %1&#xa0;?</translation>
    </message>
</context>
<context>
    <name>mv::MessageSender</name>
    <message>
        <source>Make the photos smaller to fit (about %1 MB)?</source>
        <translation>Réduire les photos pour que le message passe (environ %1&#xa0;Mo)&#xa0;?</translation>
    </message>
    <message>
        <source>The photos could not be made smaller.</source>
        <translation>Les photos n&apos;ont pas pu être réduites.</translation>
    </message>
    <message>
        <source>Invalid settings</source>
        <translation>Paramètres non valides</translation>
    </message>
</context>
<context>
    <name>mv::PhotoPlacer</name>
    <message>
        <source>Error loading image file.

Possible reasons:
- the file has image in format which is not supported by this application;
- the file does not contain an image;
- the file is corrupted;
- the file is opened and locked by another application.</source>
        <translation>Erreur lors du chargement du fichier image.

Causes possibles&#xa0;:
- l&apos;image du fichier est dans un format que cette application ne prend pas en charge&#xa0;;
- le fichier ne contient pas d&apos;image&#xa0;;
- le fichier est endommagé&#xa0;;
- le fichier est ouvert et verrouillé par une autre application.</translation>
    </message>
    <message>
        <source>This host cannot convert pictures.</source>
        <translation>Cette application hôte ne peut pas convertir les images.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>mv::PhotoStrip</name>
    <message>
        <source>No photo</source>
        <translation>Aucune photo</translation>
    </message>
</context>
<context>
    <name>mv::TemplateApplier</name>
    <message>
        <source>Move photos to a new template?</source>
        <translation>Déplacer les photos vers un nouveau modèle&#xa0;?</translation>
    </message>
</context>
</TS>
