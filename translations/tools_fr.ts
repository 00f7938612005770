<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>mv::ConfigTool</name>
    <message>
        <source>Usage: mailvane-config list
       mailvane-config get BRANCH.NAME
       mailvane-config set BRANCH.NAME VALUE
       mailvane-config set-password [--clear] General.Password|General.SMTPPassword
       mailvane-config set-passphrase
       mailvane-config --help

Settings are General.NAME (the account and the photo size) and Delivery.NAME (the
connection: ConnectTimeout and ReplyTimeout in seconds, ExtraCAFile for a private CA).
Window.Geometry is the composer&apos;s last size and place (set it to &quot;&quot; to forget it).
OAuth2.PROVIDER.ClientId (get and set; PROVIDER as the server profile names it: Outlook,
Microsoft365, Gmail) is the client id registered for signing in with OAuth2.
list shows every setting (&quot;(not set)&quot; where nothing is stored); get prints one value
(an empty line where nothing is stored). set converts VALUE to the setting&apos;s type:
whole numbers, true/false/1/0 for yes-no settings, text as given; numbers that the
setting cannot use (a port outside 1 to 65535, a time limit of 0) are refused.
set-password reads the password from standard input and stores it in the desktop&apos;s
keyring when one answers, else encrypted in the settings; an empty password is refused,
--clear removes the stored one. Passwords are never shown, only &quot;(set)&quot; or &quot;(empty)&quot;.
set-passphrase reads a new pass phrase for the stored passwords from standard input and
stores it for all users (needs the right to write the machine-wide settings); passwords
stored before must then be set again.
</source>
        <extracomment>The words in quotes are what the tool prints; the options, the words in capitals and the setting names are typed as they are.</extracomment>
        <translation>Usage&#xa0;: mailvane-config list
        mailvane-config get BRANCH.NAME
        mailvane-config set BRANCH.NAME VALUE
        mailvane-config set-password [--clear] General.Password|General.SMTPPassword
        mailvane-config set-passphrase
        mailvane-config --help

Les paramètres sont General.NAME (le compte et la taille des photos) et Delivery.NAME (la
connexion&#xa0;: ConnectTimeout et ReplyTimeout en secondes, ExtraCAFile pour une autorité de
certification privée). Window.Geometry est la dernière taille et position de la fenêtre de
rédaction (donnez-lui la valeur &quot;&quot; pour l&apos;oublier).
OAuth2.PROVIDER.ClientId (get et set&#xa0;; PROVIDER tel que le profil du serveur le nomme&#xa0;: Outlook,
Microsoft365, Gmail) est l&apos;identifiant client enregistré pour se connecter avec OAuth2.
list affiche chaque paramètre (&quot;(not set)&quot; là où rien n&apos;est enregistré)&#xa0;; get affiche une
valeur (une ligne vide là où rien n&apos;est enregistré). set convertit VALUE dans le type du
paramètre&#xa0;: nombres entiers, true/false/1/0 pour les paramètres oui-non, texte tel quel&#xa0;; les
nombres que le paramètre ne peut pas utiliser (un port hors de 1 à 65535, un délai de 0) sont
refusés.
set-password lit le mot de passe sur l&apos;entrée standard et l&apos;enregistre dans le trousseau du
bureau s&apos;il y en a un qui répond, sinon chiffré dans les paramètres&#xa0;; un mot de passe vide est
refusé, --clear supprime celui qui est enregistré. Les mots de passe ne sont jamais affichés,
seulement &quot;(set)&quot; ou &quot;(empty)&quot;.
set-passphrase lit sur l&apos;entrée standard une nouvelle phrase secrète pour les mots de passe
enregistrés et l&apos;enregistre pour tous les utilisateurs (il faut le droit d&apos;écrire les
paramètres de la machine)&#xa0;; les mots de passe enregistrés auparavant doivent alors être saisis
de nouveau.
</translation>
    </message>
    <message>
        <source>true, false, 1 or 0</source>
        <translation>true, false, 1 ou 0</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>un nombre entier</translation>
    </message>
    <message>
        <source>a value</source>
        <translation>une valeur</translation>
    </message>
    <message>
        <source>%1 holds a password: use set-password, which reads it from standard input</source>
        <translation>%1 contient un mot de passe&#xa0;: utilisez set-password, qui le lit sur l&apos;entrée standard</translation>
    </message>
    <message>
        <source>%1 is not a password setting</source>
        <translation>%1 n&apos;est pas un paramètre de mot de passe</translation>
    </message>
    <message>
        <source>unknown setting &apos;%1&apos; (mailvane-config list shows them all)</source>
        <translation>paramètre inconnu &apos;%1&apos; (mailvane-config list les affiche tous)</translation>
    </message>
    <message>
        <source>%1 is a group of settings, not a setting</source>
        <translation>%1 est un groupe de paramètres, pas un paramètre</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not %3</source>
        <translation>%1&#xa0;: &apos;%2&apos; n&apos;est pas %3</translation>
    </message>
    <message>
        <source>Password: </source>
        <translation>Mot de passe&#xa0;: </translation>
    </message>
    <message>
        <source>no password was given, so %1 is left as it was (to remove it, use set-password --clear %1)</source>
        <translation>aucun mot de passe n&apos;a été saisi, %1 reste donc inchangé (pour le supprimer, utilisez set-password --clear %1)</translation>
    </message>
    <message>
        <source>Pass phrase: </source>
        <translation>Phrase secrète&#xa0;: </translation>
    </message>
    <message>
        <source>no pass phrase was given, so the pass phrase is left as it was</source>
        <translation>aucune phrase secrète n&apos;a été saisie, la phrase secrète reste donc inchangée</translation>
    </message>
    <message>
        <source>the machine-wide settings &apos;%1&apos; cannot be written</source>
        <translation>impossible d&apos;écrire les paramètres de la machine &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Pass phrase stored. Passwords stored before can no longer be read: set them again with set-password.
</source>
        <translation>Phrase secrète enregistrée. Les mots de passe enregistrés auparavant ne peuvent plus être lus&#xa0;: saisissez-les de nouveau avec set-password.
</translation>
    </message>
</context>
<context>
    <name>mv::MessageHtml</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>mv::PhotoPreparation</name>
    <message>
        <source>Cannot compress %1: %2</source>
        <translation>Impossible de compresser %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d&apos;écrire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot scale %1</source>
        <translation>Impossible de redimensionner %1</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1&#xa0;: fichier introuvable</translation>
    </message>
    <message>
        <source>%1 is not a file</source>
        <translation>%1 n&apos;est pas un fichier</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 ne peut pas être lu</translation>
    </message>
    <message>
        <source>%1 is not an image file</source>
        <translation>%1 n&apos;est pas un fichier image</translation>
    </message>
</context>
<context>
    <name>mv::SendCommand</name>
    <message>
        <source>Cannot create a working folder: %1</source>
        <translation>Impossible de créer un dossier de travail&#xa0;: %1</translation>
    </message>
    <message>
        <source>The account needs a server, a port and a logon name; set them with mailvane-config:
  mailvane-config set General.SMTPServer smtp.example.org
  mailvane-config set General.SMTPPort 587
  mailvane-config set General.UserName ann@example.org
  mailvane-config set-password General.Password
</source>
        <translation>Le compte a besoin d&apos;un serveur, d&apos;un port et d&apos;un nom de connexion&#xa0;; définissez-les avec mailvane-config&#xa0;:
  mailvane-config set General.SMTPServer smtp.example.org
  mailvane-config set General.SMTPPort 587
  mailvane-config set General.UserName ann@example.org
  mailvane-config set-password General.Password
</translation>
    </message>
    <message>
        <source>Set it with mailvane-config:
  mailvane-config set General.UserName ann@example.org
  mailvane-config set General.FromName &quot;Ann Lee&quot;
</source>
        <translation>Définissez-la avec mailvane-config&#xa0;:
  mailvane-config set General.UserName ann@example.org
  mailvane-config set General.FromName &quot;Ann Lee&quot;
</translation>
    </message>
    <message>
        <source>Choose TLS with mailvane-config (2: STARTTLS, 1: TLS at connect):
  mailvane-config set General.SecureConnectionType 2
or, on a network you trust, allow the password in the clear:
  mailvane-config set Delivery.AllowPlainTextLogon true
</source>
        <translation>Choisissez TLS avec mailvane-config (2&#xa0;: STARTTLS, 1&#xa0;: TLS dès la connexion)&#xa0;:
  mailvane-config set General.SecureConnectionType 2
ou, sur un réseau de confiance, autorisez le mot de passe en clair&#xa0;:
  mailvane-config set Delivery.AllowPlainTextLogon true
</translation>
    </message>
    <message>
        <source>Try &apos;mailvane-send --help&apos;.
</source>
        <translation>Essayez &apos;mailvane-send --help&apos;.
</translation>
    </message>
    <message>
        <source>There is no template &quot;%1&quot;; mailvane-send --list-templates lists them.</source>
        <translation>Il n&apos;y a pas de modèle «&#xa0;%1&#xa0;»&#xa0;; mailvane-send --list-templates les énumère.</translation>
    </message>
    <message>
        <source>%1 templates are named &quot;%2&quot;; using %3</source>
        <translation>%1 modèles s&apos;appellent «&#xa0;%2&#xa0;»&#xa0;; utilisation de %3</translation>
    </message>
    <message>
        <source>Invalid settings</source>
        <translation>Paramètres non valides</translation>
    </message>
    <message>
        <source>No sender address is set: the message is written with an empty From line.</source>
        <translation>Aucune adresse d&apos;expéditeur n&apos;est définie&#xa0;: le message est écrit avec une ligne From vide.</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>%1 is not shown in the HTML body and is not sent</source>
        <translation>%1 n&apos;apparaît pas dans le corps HTML et ne sera pas envoyé</translation>
    </message>
    <message>
        <source>the HTML body shows %1, which is not one of the photos (or not a JPEG, GIF or PNG picture); it is taken out</source>
        <translation>le corps HTML affiche %1, qui n&apos;est pas l&apos;une des photos (ou pas une image JPEG, GIF ou PNG)&#xa0;; il est retiré</translation>
    </message>
    <message>
        <source>Cannot write to standard output: %1</source>
        <translation>Impossible d&apos;écrire sur la sortie standard&#xa0;: %1</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d&apos;écrire %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>mv::SendOptions</name>
    <message>
        <source>Usage: mailvane-send --to ADDRESSES [--cc ADDRESSES] --subject TEXT
                     [--template NAME | --html FILE]
                     [--as-is | --size WIDTHxHEIGHT [--quality Q]] [--keep-location]
                     [--fit]
                     [--dry-run FILE]
                     PHOTO...
       mailvane-send --list-templates

Sends photos in an HTML e-mail with the account set up with mailvane-config.

  --to ADDRESSES     recipients, separated by commas: &quot;Ann Lee &lt;ann@example.org&gt;, bob@x.org&quot;
  --cc ADDRESSES     recipients of a copy
  --subject TEXT     the subject
  --template NAME    the design of the message, by its name in the composer&apos;s template
                     list (see --list-templates): the photos go into it with their
                     facts, its own pictures go with the message. Without --template and
                     --html the photos are shown one after the other (&quot;Blank&quot;).
  --list-templates   list the templates: one a line, the name and, after a tab, its file;
                     packages left out of the list are named on standard error
  --html FILE        the body, an HTML file (UTF-8, or as its byte order mark says); a
                     picture whose src names a photo by its file name (&quot;a.jpg&quot;,
                     &quot;photos/a.jpg&quot;) shows that photo. Only the photos it shows are
                     sent; the others, and pictures it shows that are no photo, are
                     named in a warning.
  --as-is            send the photos as they are (the default); photos that are neither
                     JPEG nor GIF are converted to JPEG. Damaged photos, and photos
                     that claim more than 100 megapixels, are refused.
  --size WxH         scale the photos down to fit W x H pixels and send them as JPEG
  --quality Q        JPEG quality of the scaled photos, 0 to 100 (default 80)
  --keep-location    scaled photos keep where they were taken (their GPS position),
                     which they otherwise leave out; photos sent as is keep it always
  --fit              when the message is larger than the server takes (its SIZE, or the
                     limit its profile publishes), send the photos smaller until it fits:
                     the largest first, then at a lower JPEG quality
  --dry-run FILE     write the message to FILE (&quot;-&quot;: standard output) as it would be
                     sent, and send nothing
  -h, --help         show this text

A server whose profile signs in with OAuth2 (Gmail, Outlook, ...) is logged on to with the
sign-in stored by the mail settings, renewed as needed. mailvane-send cannot open a browser
to sign in: without a stored sign-in, sign in once in the composer&apos;s mail settings.

Progress is shown on a terminal; Ctrl-C stops at once. The exit status is 0 when the
message was sent (or written), 1 when anything failed or Ctrl-C stopped it, 2 for a wrong
command line (or a template name that is not in the list).
</source>
        <extracomment>The options, the words in capitals and the program names are typed as they are.</extracomment>
        <translation>Usage&#xa0;: mailvane-send --to ADDRESSES [--cc ADDRESSES] --subject TEXT
                      [--template NAME | --html FILE]
                      [--as-is | --size WIDTHxHEIGHT [--quality Q]] [--keep-location]
                      [--fit]
                      [--dry-run FILE]
                      PHOTO...
        mailvane-send --list-templates

Envoie des photos dans un message HTML avec le compte configuré avec mailvane-config.

  --to ADDRESSES     destinataires, séparés par des virgules&#xa0;:
                     &quot;Ann Lee &lt;ann@example.org&gt;, bob@x.org&quot;
  --cc ADDRESSES     destinataires d&apos;une copie
  --subject TEXT     l&apos;objet
  --template NAME    la présentation du message, par son nom dans la liste des modèles de la
                     fenêtre de rédaction (voir --list-templates)&#xa0;: les photos y sont placées
                     avec leurs informations, ses propres images partent avec le message.
                     Sans --template ni --html, les photos sont affichées l&apos;une après
                     l&apos;autre (&quot;Blank&quot;).
  --list-templates   lister les modèles&#xa0;: un par ligne, le nom puis, après une tabulation,
                     son fichier&#xa0;; les paquets écartés de la liste sont nommés sur la sortie
                     d&apos;erreur standard
  --html FILE        le corps, un fichier HTML (UTF-8, ou selon son indicateur d&apos;ordre des
                     octets)&#xa0;; une image dont le src nomme une photo par son nom de fichier
                     (&quot;a.jpg&quot;, &quot;photos/a.jpg&quot;) affiche cette photo. Seules les photos qu&apos;il
                     affiche sont envoyées&#xa0;; les autres, et les images affichées qui ne sont
                     pas des photos, sont nommées dans un avertissement.
  --as-is            envoyer les photos telles quelles (par défaut)&#xa0;; les photos qui ne sont
                     ni JPEG ni GIF sont converties en JPEG. Les photos endommagées, et
                     celles qui annoncent plus de 100 mégapixels, sont refusées.
  --size WxH         réduire les photos pour qu&apos;elles tiennent dans W x H pixels et les
                     envoyer en JPEG
  --quality Q        qualité JPEG des photos réduites, de 0 à 100 (80 par défaut)
  --keep-location    les photos réduites conservent leur lieu de prise de vue (leur position
                     GPS), qu&apos;elles omettent sinon&#xa0;; les photos envoyées telles quelles le
                     conservent toujours
  --fit              si le message dépasse ce que le serveur accepte (son SIZE, ou la limite
                     publiée par son profil), envoyer les photos plus petites jusqu&apos;à ce
                     qu&apos;il tienne&#xa0;: les plus grandes d&apos;abord, puis avec une qualité JPEG
                     moindre
  --dry-run FILE     écrire le message dans FILE (&quot;-&quot;&#xa0;: sortie standard) tel qu&apos;il serait
                     envoyé, et ne rien envoyer
  -h, --help         afficher ce texte

Pour un serveur dont le profil se connecte avec OAuth2 (Gmail, Outlook, ...), la connexion
enregistrée par les paramètres de messagerie est utilisée, renouvelée si besoin. mailvane-send
ne peut pas ouvrir de navigateur pour se connecter&#xa0;: sans connexion enregistrée, connectez-vous
une fois dans les paramètres de messagerie de la fenêtre de rédaction.

La progression s&apos;affiche sur un terminal&#xa0;; Ctrl-C arrête aussitôt. Le code de sortie est 0 si
le message a été envoyé (ou écrit), 1 si quelque chose a échoué ou si Ctrl-C l&apos;a arrêté, 2
pour une ligne de commande erronée (ou un nom de modèle absent de la liste).
</translation>
    </message>
    <message>
        <source>--to is required</source>
        <translation>--to est obligatoire</translation>
    </message>
    <message>
        <source>--subject is required</source>
        <translation>--subject est obligatoire</translation>
    </message>
    <message>
        <source>--as-is and --size exclude each other</source>
        <translation>--as-is et --size s&apos;excluent mutuellement</translation>
    </message>
    <message>
        <source>--quality needs --size</source>
        <translation>--quality demande --size</translation>
    </message>
    <message>
        <source>--template and --html exclude each other</source>
        <translation>--template et --html s&apos;excluent mutuellement</translation>
    </message>
    <message>
        <source>--template needs a name</source>
        <translation>--template demande un nom</translation>
    </message>
    <message>
        <source>no photo given</source>
        <translation>aucune photo indiquée</translation>
    </message>
    <message>
        <source>--size &apos;%1&apos; is not WIDTHxHEIGHT, such as 800x600</source>
        <translation>--size &apos;%1&apos; n&apos;est pas de la forme WIDTHxHEIGHT, par exemple 800x600</translation>
    </message>
    <message>
        <source>--quality &apos;%1&apos; is not a whole number from 0 to 100</source>
        <translation>--quality &apos;%1&apos; n&apos;est pas un nombre entier de 0 à 100</translation>
    </message>
    <message>
        <source>--dry-run needs a file name</source>
        <translation>--dry-run demande un nom de fichier</translation>
    </message>
</context>
<context>
    <name>mv::TerminalProgress</name>
    <message>
        <source>%1 of %2</source>
        <extracomment>%1 and %2 are sizes such as &quot;1.5 MB&quot;.</extracomment>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>, %1/s</source>
        <extracomment>The speed of the upload; %1 is a size such as &quot;1.5 MB&quot;.</extracomment>
        <translation>, %1/s</translation>
    </message>
</context>
</TS>
