<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>HostCommandLine</name>
    <message>
        <source>--screenshot needs the folder to write pictures to</source>
        <translation>--screenshot demande le dossier où écrire les images</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>option inconnue %1</translation>
    </message>
    <message>
        <source>Usage: mailvane-host [FILE... | FOLDER]
       mailvane-host --screenshot OUTPUT_FOLDER [FILE... | FOLDER]
       mailvane-host --help | --version

Runs the Mailvane plug-in on photos, as a photo organiser would.
  FILE...       send these photos; the other photos of the first one&apos;s folder are
                offered too. Files that are not photos are left out (and named);
                the program fails only when none is left
  FOLDER        show the photos of this folder to pick from (default: the samples)
  --screenshot  show nothing on screen; save each window of the plug-in as
                OUTPUT_FOLDER/&lt;window&gt;.png and exit
  --version     print the version and exit
</source>
        <extracomment>The options, the words in capitals and the program names are typed as they are.</extracomment>
        <translation>Usage&#xa0;: mailvane-host [FILE... | FOLDER]
        mailvane-host --screenshot OUTPUT_FOLDER [FILE... | FOLDER]
        mailvane-host --help | --version

Exécute l&apos;extension Mailvane sur des photos, comme le ferait un gestionnaire de photos.
  FILE...       envoyer ces photos&#xa0;; les autres photos du dossier de la première sont
                proposées aussi. Les fichiers qui ne sont pas des photos sont écartés
                (et nommés)&#xa0;; le programme n&apos;échoue que s&apos;il n&apos;en reste aucun
  FOLDER        montrer les photos de ce dossier pour choisir (par défaut&#xa0;: les exemples)
  --screenshot  ne rien afficher à l&apos;écran&#xa0;; enregistrer chaque fenêtre de l&apos;extension
                sous OUTPUT_FOLDER/&lt;window&gt;.png, puis quitter
  --version     afficher la version, puis quitter
</translation>
    </message>
</context>
<context>
    <name>PluginErrorText</name>
    <message>
        <source> in %1</source>
        <extracomment>Put into &quot;The plug-in failed%1: %2&quot; after &quot;failed&quot;; %1 names the control.</extracomment>
        <translation> dans %1</translation>
    </message>
    <message>
        <source>The plug-in failed%1: %2</source>
        <extracomment>%1 is &quot; in &lt;control&gt;&quot; or nothing; %2 is the error.</extracomment>
        <translation>L&apos;extension a échoué%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Plug-in: %1</source>
        <translation>Extension&#xa0;: %1</translation>
    </message>
    <message>
        <source>Stack trace:</source>
        <translation>Pile d&apos;appels&#xa0;:</translation>
    </message>
    <message>
        <source>  (none)</source>
        <translation>  (aucune)</translation>
    </message>
</context>
<context>
    <name>PluginLibrary</name>
    <message>
        <source>Cannot load the plug-in %1: %2</source>
        <translation>Impossible de charger l&apos;extension %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>The plug-in %1 does not export %2</source>
        <translation>L&apos;extension %1 n&apos;exporte pas %2</translation>
    </message>
</context>
<context>
    <name>mv::GalleryWindow</name>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Plug-ins</source>
        <translation>&amp;Extensions</translation>
    </message>
    <message>
        <source>No photos in %1</source>
        <translation>Aucune photo dans %1</translation>
    </message>
    <message>
        <source>%1 photos, %2 selected</source>
        <translation>%1 photos, %2 sélectionnées</translation>
    </message>
    <message>
        <source>Mailvane host - %1</source>
        <translation>Hôte Mailvane - %1</translation>
    </message>
</context>
<context>
    <name>mv::HostErrorBox</name>
    <message>
        <source>Mailvane host</source>
        <translation>Hôte Mailvane</translation>
    </message>
    <message>
        <source>None of these files can be sent as a photo:</source>
        <translation>Aucun de ces fichiers ne peut être envoyé comme photo&#xa0;:</translation>
    </message>
    <message>
        <source>These files cannot be sent as photos and were left out; the others are sent:</source>
        <translation>Ces fichiers ne peuvent pas être envoyés comme photos et ont été écartés&#xa0;; les autres sont envoyés&#xa0;:</translation>
    </message>
</context>
<context>
    <name>mv::HostExports</name>
    <message>
        <source>unknown error</source>
        <translation>erreur inconnue</translation>
    </message>
</context>
<context>
    <name>mv::HostMain</name>
    <message>
        <source>cannot create the folder %1</source>
        <translation>impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>the plug-in&apos;s windows did not close in time</source>
        <translation>les fenêtres de l&apos;extension ne se sont pas fermées à temps</translation>
    </message>
    <message>
        <source>the sample photos are missing: %1</source>
        <translation>les photos d&apos;exemple sont absentes&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>mv::ImageLoader</name>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1&#xa0;: image endommagée (%2)</translation>
    </message>
    <message>
        <source>%1 is damaged or unsupported: %2</source>
        <translation>%1&#xa0;: image endommagée ou format non pris en charge (%2)</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is not an image file</source>
        <translation>%1 n&apos;est pas un fichier image</translation>
    </message>
</context>
<context>
    <name>mv::JpegDecoder</name>
    <message>
        <source>%1 is too large to decode (%2 MB of memory; at most %3 MB)</source>
        <translation>%1&#xa0;: image trop grande pour être décodée (%2 Mo de mémoire&#xa0;; au plus %3 Mo)</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message>
        <source>The picture</source>
        <translation>L&apos;image</translation>
    </message>
</context>
<context>
    <name>mv::JpegEncoder</name>
    <message>
        <source>No picture to compress</source>
        <translation>Aucune image à compresser</translation>
    </message>
</context>
<context>
    <name>mv::JpegHead</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>mv::NewJpegFile</name>
    <message>
        <source>No picture to write</source>
        <translation>Aucune image à écrire</translation>
    </message>
    <message>
        <source>Invalid file name %1</source>
        <translation>Nom de fichier non valide %1</translation>
    </message>
    <message>
        <source>No folder %1</source>
        <translation>Le dossier %1 n&apos;existe pas</translation>
    </message>
    <message>
        <source>Cannot compress the picture: %1</source>
        <translation>Impossible de compresser l&apos;image&#xa0;: %1</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d&apos;écrire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>No free name for %1 in %2</source>
        <translation>Aucun nom libre pour %1 dans %2</translation>
    </message>
</context>
<context>
    <name>mv::PhotoCatalog</name>
    <message>
        <source>%1: no such file</source>
        <translation>%1&#xa0;: fichier introuvable</translation>
    </message>
    <message>
        <source>%1: is a folder; give either one folder or photo files</source>
        <translation>%1&#xa0;: est un dossier&#xa0;; indiquez soit un dossier, soit des fichiers photo</translation>
    </message>
    <message>
        <source>%1: not a regular file</source>
        <translation>%1&#xa0;: pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>%1: not an image file (JPEG, PNG, GIF, BMP, TIFF or WebP)</source>
        <translation>%1&#xa0;: pas un fichier image (JPEG, PNG, GIF, BMP, TIFF ou WebP)</translation>
    </message>
    <message>
        <source>none of the files given is a photo that can be sent</source>
        <translation>aucun des fichiers indiqués n&apos;est une photo qui peut être envoyée</translation>
    </message>
</context>
<context>
    <name>mv::PictureFile</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
</context>
<context>
    <name>mv::ScaledJpegCopy</name>
    <message>
        <source>Cannot compress %1: %2</source>
        <translation>Impossible de compresser %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d&apos;écrire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Invalid size %1 x %2</source>
        <translation>Taille non valide %1 x %2</translation>
    </message>
</context>
<context>
    <name>mv::ScreenshotSession</name>
    <message>
        <source>Cannot write %1</source>
        <translation>Impossible d&apos;écrire %1</translation>
    </message>
</context>
<context>
    <name>mv::TempCopy</name>
    <message>
        <source>No photo with identifier %1</source>
        <translation>Aucune photo avec l&apos;identifiant %1</translation>
    </message>
</context>
<context>
    <name>mv::Thumbnail</name>
    <message>
        <source>Invalid thumbnail size %1</source>
        <translation>Taille de vignette non valide %1</translation>
    </message>
    <message>
        <source>%1 has no embedded thumbnail</source>
        <translation>%1 n&apos;a pas de vignette intégrée</translation>
    </message>
    <message>
        <source>%1 has an unreadable thumbnail</source>
        <translation>%1 a une vignette illisible</translation>
    </message>
    <message>
        <source>%1 has no suitable thumbnail</source>
        <translation>%1 n&apos;a pas de vignette adaptée</translation>
    </message>
</context>
</TS>
