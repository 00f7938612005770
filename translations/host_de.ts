<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>HostCommandLine</name>
    <message>
        <source>--screenshot needs the folder to write pictures to</source>
        <translation>--screenshot braucht den Ordner, in den die Bilder geschrieben werden</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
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
        <translation>Aufruf: mailvane-host [FILE... | FOLDER]
        mailvane-host --screenshot OUTPUT_FOLDER [FILE... | FOLDER]
        mailvane-host --help | --version

Führt das Mailvane-Plug-in mit Fotos aus, wie es eine Fotoverwaltung täte.
  FILE...       diese Fotos senden; die übrigen Fotos im Ordner des ersten werden
                ebenfalls angeboten. Dateien, die keine Fotos sind, werden weggelassen
                (und genannt); das Programm scheitert nur, wenn keine übrig bleibt
  FOLDER        die Fotos dieses Ordners zur Auswahl zeigen (Vorgabe: die Beispiele)
  --screenshot  nichts auf dem Bildschirm zeigen; jedes Fenster des Plug-ins als
                OUTPUT_FOLDER/&lt;window&gt;.png speichern und beenden
  --version     die Version ausgeben und beenden
</translation>
    </message>
</context>
<context>
    <name>PluginErrorText</name>
    <message>
        <source> in %1</source>
        <extracomment>Put into &quot;The plug-in failed%1: %2&quot; after &quot;failed&quot;; %1 names the control.</extracomment>
        <translation> in %1</translation>
    </message>
    <message>
        <source>The plug-in failed%1: %2</source>
        <extracomment>%1 is &quot; in &lt;control&gt;&quot; or nothing; %2 is the error.</extracomment>
        <translation>Das Plug-in ist%1 gescheitert: %2</translation>
    </message>
    <message>
        <source>Plug-in: %1</source>
        <translation>Plug-in: %1</translation>
    </message>
    <message>
        <source>Stack trace:</source>
        <translation>Aufrufliste:</translation>
    </message>
    <message>
        <source>  (none)</source>
        <translation>  (keine)</translation>
    </message>
</context>
<context>
    <name>PluginLibrary</name>
    <message>
        <source>Cannot load the plug-in %1: %2</source>
        <translation>Das Plug-in %1 kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>The plug-in %1 does not export %2</source>
        <translation>Das Plug-in %1 exportiert %2 nicht</translation>
    </message>
</context>
<context>
    <name>mv::GalleryWindow</name>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Plug-ins</source>
        <translation>&amp;Plug-ins</translation>
    </message>
    <message>
        <source>No photos in %1</source>
        <translation>Keine Fotos in %1</translation>
    </message>
    <message>
        <source>%1 photos, %2 selected</source>
        <translation>%1 Fotos, %2 ausgewählt</translation>
    </message>
    <message>
        <source>Mailvane host - %1</source>
        <translation>Mailvane-Host - %1</translation>
    </message>
</context>
<context>
    <name>mv::HostErrorBox</name>
    <message>
        <source>Mailvane host</source>
        <translation>Mailvane-Host</translation>
    </message>
    <message>
        <source>None of these files can be sent as a photo:</source>
        <translation>Keine dieser Dateien kann als Foto gesendet werden:</translation>
    </message>
    <message>
        <source>These files cannot be sent as photos and were left out; the others are sent:</source>
        <translation>Diese Dateien können nicht als Fotos gesendet werden und wurden weggelassen; die übrigen werden gesendet:</translation>
    </message>
</context>
<context>
    <name>mv::HostExports</name>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>mv::HostMain</name>
    <message>
        <source>cannot create the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the plug-in&apos;s windows did not close in time</source>
        <translation>die Fenster des Plug-ins wurden nicht rechtzeitig geschlossen</translation>
    </message>
    <message>
        <source>the sample photos are missing: %1</source>
        <translation>die Beispielfotos fehlen: %1</translation>
    </message>
</context>
<context>
    <name>mv::ImageLoader</name>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>%1 is damaged or unsupported: %2</source>
        <translation>%1 ist beschädigt oder wird nicht unterstützt: %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is not an image file</source>
        <translation>%1 ist keine Bilddatei</translation>
    </message>
</context>
<context>
    <name>mv::JpegDecoder</name>
    <message>
        <source>%1 is too large to decode (%2 MB of memory; at most %3 MB)</source>
        <translation>%1 ist zu groß zum Dekodieren (%2 MB Speicher; höchstens %3 MB)</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Speicher</translation>
    </message>
    <message>
        <source>The picture</source>
        <translation>Das Bild</translation>
    </message>
</context>
<context>
    <name>mv::JpegEncoder</name>
    <message>
        <source>No picture to compress</source>
        <translation>Kein Bild zum Komprimieren</translation>
    </message>
</context>
<context>
    <name>mv::JpegHead</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>mv::NewJpegFile</name>
    <message>
        <source>No picture to write</source>
        <translation>Kein Bild zum Schreiben</translation>
    </message>
    <message>
        <source>Invalid file name %1</source>
        <translation>Ungültiger Dateiname %1</translation>
    </message>
    <message>
        <source>No folder %1</source>
        <translation>Der Ordner %1 existiert nicht</translation>
    </message>
    <message>
        <source>Cannot compress the picture: %1</source>
        <translation>Das Bild kann nicht komprimiert werden: %1</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>No free name for %1 in %2</source>
        <translation>Kein freier Name für %1 in %2</translation>
    </message>
</context>
<context>
    <name>mv::PhotoCatalog</name>
    <message>
        <source>%1: no such file</source>
        <translation>%1: Datei nicht gefunden</translation>
    </message>
    <message>
        <source>%1: is a folder; give either one folder or photo files</source>
        <translation>%1: ist ein Ordner; geben Sie entweder einen Ordner oder Fotodateien an</translation>
    </message>
    <message>
        <source>%1: not a regular file</source>
        <translation>%1: keine reguläre Datei</translation>
    </message>
    <message>
        <source>%1: not an image file (JPEG, PNG, GIF, BMP, TIFF or WebP)</source>
        <translation>%1: keine Bilddatei (JPEG, PNG, GIF, BMP, TIFF oder WebP)</translation>
    </message>
    <message>
        <source>none of the files given is a photo that can be sent</source>
        <translation>keine der angegebenen Dateien ist ein Foto, das gesendet werden kann</translation>
    </message>
</context>
<context>
    <name>mv::PictureFile</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
</context>
<context>
    <name>mv::ScaledJpegCopy</name>
    <message>
        <source>Cannot compress %1: %2</source>
        <translation>%1 kann nicht komprimiert werden: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Invalid size %1 x %2</source>
        <translation>Ungültige Größe %1 x %2</translation>
    </message>
</context>
<context>
    <name>mv::ScreenshotSession</name>
    <message>
        <source>Cannot write %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>mv::TempCopy</name>
    <message>
        <source>No photo with identifier %1</source>
        <translation>Kein Foto mit der Kennung %1</translation>
    </message>
</context>
<context>
    <name>mv::Thumbnail</name>
    <message>
        <source>Invalid thumbnail size %1</source>
        <translation>Ungültige Vorschaubildgröße %1</translation>
    </message>
    <message>
        <source>%1 has no embedded thumbnail</source>
        <translation>%1 hat kein eingebettetes Vorschaubild</translation>
    </message>
    <message>
        <source>%1 has an unreadable thumbnail</source>
        <translation>%1 hat ein unlesbares Vorschaubild</translation>
    </message>
    <message>
        <source>%1 has no suitable thumbnail</source>
        <translation>%1 hat kein passendes Vorschaubild</translation>
    </message>
</context>
</TS>
