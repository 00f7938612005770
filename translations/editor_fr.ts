<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>mv::ColourPicker</name>
    <message>
        <source>&amp;More Colors...</source>
        <translation>&amp;Autres couleurs...</translation>
    </message>
</context>
<context>
    <name>mv::EditorActions</name>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>&amp;Picture...</source>
        <translation>&amp;Image...</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>&amp;Horizontal Line</source>
        <translation>&amp;Ligne horizontale</translation>
    </message>
    <message>
        <source>Horizontal Line</source>
        <translation>Ligne horizontale</translation>
    </message>
    <message>
        <source>Hypertext &amp;Link...</source>
        <translation>Lien &amp;hypertexte...</translation>
    </message>
    <message>
        <source>Hypertext Link</source>
        <translation>Lien hypertexte</translation>
    </message>
    <message>
        <source>&amp;Bullets</source>
        <translation>&amp;Puces</translation>
    </message>
    <message>
        <source>Bullets</source>
        <translation>Puces</translation>
    </message>
    <message>
        <source>&amp;Numbering</source>
        <translation>&amp;Numérotation</translation>
    </message>
    <message>
        <source>Numbering</source>
        <translation>Numérotation</translation>
    </message>
    <message>
        <source>Align &amp;Left</source>
        <translation>Aligner à &amp;gauche</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Align &amp;Right</source>
        <translation>Aligner à &amp;droite</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>Align &amp;Center</source>
        <translation>&amp;Centrer</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>&amp;Justify</source>
        <translation>&amp;Justifier</translation>
    </message>
    <message>
        <source>Justify</source>
        <translation>Justifier</translation>
    </message>
    <message>
        <source>Paragraph &amp;Background Color...</source>
        <translation>Couleur d&apos;&amp;arrière-plan du paragraphe...</translation>
    </message>
    <message>
        <source>Paragraph Background Color</source>
        <translation>Couleur d&apos;arrière-plan du paragraphe</translation>
    </message>
    <message>
        <source>&amp;Insert Table...</source>
        <translation>Insérer un &amp;tableau...</translation>
    </message>
    <message>
        <source>Insert Table</source>
        <translation>Insérer un tableau</translation>
    </message>
    <message>
        <source>Insert Row &amp;Above</source>
        <translation>Insérer une ligne au-&amp;dessus</translation>
    </message>
    <message>
        <source>Insert Row Above</source>
        <translation>Insérer une ligne au-dessus</translation>
    </message>
    <message>
        <source>Insert Row &amp;Below</source>
        <translation>Insérer une ligne en dess&amp;ous</translation>
    </message>
    <message>
        <source>Insert Row Below</source>
        <translation>Insérer une ligne en dessous</translation>
    </message>
    <message>
        <source>Insert Column &amp;Left</source>
        <translation>Insérer une colonne à &amp;gauche</translation>
    </message>
    <message>
        <source>Insert Column Left</source>
        <translation>Insérer une colonne à gauche</translation>
    </message>
    <message>
        <source>Insert Column &amp;Right</source>
        <translation>Insérer une colonne à d&amp;roite</translation>
    </message>
    <message>
        <source>Insert Column Right</source>
        <translation>Insérer une colonne à droite</translation>
    </message>
    <message>
        <source>Delete R&amp;ows</source>
        <translation>Supprimer les &amp;lignes</translation>
    </message>
    <message>
        <source>Delete Rows</source>
        <translation>Supprimer les lignes</translation>
    </message>
    <message>
        <source>Delete &amp;Columns</source>
        <translation>Supprimer les &amp;colonnes</translation>
    </message>
    <message>
        <source>Delete Columns</source>
        <translation>Supprimer les colonnes</translation>
    </message>
    <message>
        <source>&amp;Delete Table</source>
        <translation>Supprimer le &amp;tableau</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>Supprimer le tableau</translation>
    </message>
    <message>
        <source>&amp;Merge Cells</source>
        <translation>&amp;Fusionner les cellules</translation>
    </message>
    <message>
        <source>Merge Cells</source>
        <translation>Fusionner les cellules</translation>
    </message>
    <message>
        <source>&amp;Split Cells...</source>
        <translation>&amp;Scinder les cellules...</translation>
    </message>
    <message>
        <source>Split Cells</source>
        <translation>Scinder les cellules</translation>
    </message>
    <message>
        <source>Table &amp;Properties...</source>
        <translation>&amp;Propriétés du tableau...</translation>
    </message>
    <message>
        <source>Table Properties</source>
        <translation>Propriétés du tableau</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Gras</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Italique</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Souligné</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Text &amp;Color...</source>
        <translation>&amp;Couleur du texte...</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Text Bac&amp;kground Color...</source>
        <translation>Couleur d&apos;a&amp;rrière-plan du texte...</translation>
    </message>
    <message>
        <source>Text Background Color</source>
        <translation>Couleur d&apos;arrière-plan du texte</translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation>&amp;Police...</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>&amp;Background...</source>
        <extracomment>the message&apos;s page background</extracomment>
        <translation>&amp;Arrière-plan...</translation>
    </message>
    <message>
        <source>Background</source>
        <extracomment>the message&apos;s page background</extracomment>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Remove For&amp;matting</source>
        <translation>Supprimer la &amp;mise en forme</translation>
    </message>
    <message>
        <source>Remove Formatting</source>
        <translation>Supprimer la mise en forme</translation>
    </message>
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
        <source>&amp;Text</source>
        <translation>Te&amp;xte</translation>
    </message>
    <message>
        <source>P&amp;aragraph</source>
        <translation>Paragrap&amp;he</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>&amp;Insertion</translation>
    </message>
    <message>
        <source>Ta&amp;ble</source>
        <translation>Ta&amp;bleau</translation>
    </message>
    <message>
        <source>Insert Picture</source>
        <translation>Insérer une image</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>No Color</source>
        <extracomment>the colour picker&apos;s button that takes the colour away</extracomment>
        <translation>Aucune couleur</translation>
    </message>
    <message>
        <source>Automatic</source>
        <extracomment>the colour picker&apos;s button for the text&apos;s usual colour</extracomment>
        <translation>Automatique</translation>
    </message>
</context>
<context>
    <name>mv::EditorDialogs</name>
    <message>
        <source>None</source>
        <extracomment>on a colour button: no colour chosen</extracomment>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Hypertext Link</source>
        <translation>Lien hypertexte</translation>
    </message>
    <message>
        <source>&amp;Text:</source>
        <translation>&amp;Texte&#xa0;:</translation>
    </message>
    <message>
        <source>T&amp;arget:</source>
        <translation>&amp;Cible&#xa0;:</translation>
    </message>
    <message>
        <source>Insert Table</source>
        <translation>Insérer un tableau</translation>
    </message>
    <message>
        <source>&amp;Rows:</source>
        <translation>&amp;Lignes&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Columns:</source>
        <translation>&amp;Colonnes&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Border width:</source>
        <translation>Largeur de &amp;bordure&#xa0;:</translation>
    </message>
    <message>
        <source>Table Properties</source>
        <translation>Propriétés du tableau</translation>
    </message>
    <message>
        <source>Border co&amp;lor:</source>
        <translation>Co&amp;uleur de bordure&#xa0;:</translation>
    </message>
    <message>
        <source>Cell &amp;padding:</source>
        <translation>&amp;Marge intérieure des cellules&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <extracomment>the table&apos;s width, in percent of the page</extracomment>
        <translation>La&amp;rgeur&#xa0;:</translation>
    </message>
    <message>
        <source>Fit the contents</source>
        <extracomment>the table&apos;s width when none is set: as wide as its contents need</extracomment>
        <translation>Selon le contenu</translation>
    </message>
    <message>
        <source>&amp;No color</source>
        <translation>Aucu&amp;ne couleur</translation>
    </message>
    <message>
        <source>&amp;Cell background:</source>
        <translation>Arrière-plan des &amp;cellules&#xa0;:</translation>
    </message>
    <message>
        <source>Split Cells</source>
        <translation>Scinder les cellules</translation>
    </message>
    <message>
        <source>Background</source>
        <extracomment>the title of the dialog of the message&apos;s page background</extracomment>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>&amp;Couleur&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Parcourir...</translation>
    </message>
    <message>
        <source>No &amp;Picture</source>
        <translation>Aucune &amp;image</translation>
    </message>
    <message>
        <source>Background Picture</source>
        <translation>Image d&apos;arrière-plan</translation>
    </message>
    <message>
        <source>P&amp;icture:</source>
        <translation>Ima&amp;ge&#xa0;:</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <extracomment>a file type in the file dialog; %1 is the list of name patterns</extracomment>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>mv::MessageEditor</name>
    <message>
        <source>Ctrl+click to follow the link</source>
        <translation>Ctrl+clic pour suivre le lien</translation>
    </message>
</context>
<context>
    <name>mv::SpellChecker</name>
    <message>
        <source>Unable to save the word to &quot;%1&quot;.</source>
        <translation>Impossible d&apos;enregistrer le mot dans «&#xa0;%1&#xa0;».</translation>
    </message>
</context>
<context>
    <name>mv::SpellHighlighter</name>
    <message>
        <source>No spelling dictionary for %1</source>
        <translation>Aucun dictionnaire orthographique pour %1</translation>
    </message>
    <message>
        <source>(No Spelling Suggestions)</source>
        <translation>(Aucune suggestion orthographique)</translation>
    </message>
    <message>
        <source>&amp;Add to Dictionary</source>
        <translation>A&amp;jouter au dictionnaire</translation>
    </message>
    <message>
        <source>I&amp;gnore All</source>
        <translation>Tout i&amp;gnorer</translation>
    </message>
</context>
</TS>
