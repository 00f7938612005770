<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>OAuth2Text</name>
    <message>
        <source>Sign in with %1</source>
        <translation>Se connecter avec %1</translation>
    </message>
    <message>
        <source>The sign-in with %1 is no longer valid: it was withdrawn or has expired. Sign in with %1 again in the mail settings.</source>
        <translation>La connexion avec %1 n&apos;est plus valable : elle a été révoquée ou a expiré. Connectez-vous à nouveau avec %1 dans les paramètres de messagerie.</translation>
    </message>
    <message>
        <source>Mailvane is not signed in with %1. Sign in with %1 in the mail settings.</source>
        <translation>Mailvane n&apos;est pas connecté avec %1. Connectez-vous avec %1 dans les paramètres de messagerie.</translation>
    </message>
    <message>
        <source>%1 refused the sign-in (%2).</source>
        <translation>%1 a refusé la connexion (%2).</translation>
    </message>
    <message>
        <source>%1 refused the sign-in (%2): %3</source>
        <translation>%1 a refusé la connexion (%2) : %3</translation>
    </message>
    <message>
        <source>%1 could not be reached to sign in. Check the connection to the internet and try again.</source>
        <translation>%1 n&apos;a pas pu être joint pour la connexion. Vérifiez la connexion à Internet et réessayez.</translation>
    </message>
    <message>
        <source>%1 sent an answer to the sign-in that Mailvane cannot read.</source>
        <translation>%1 a envoyé, pour la connexion, une réponse que Mailvane ne peut pas lire.</translation>
    </message>
    <message>
        <source>No client id for %1 is set, so Mailvane cannot sign in there. The user guide says how to register one (&quot;Signing in with OAuth2&quot;).</source>
        <translation>Aucun identifiant client n&apos;est défini pour %1, Mailvane ne peut donc pas s&apos;y connecter. Le guide de l&apos;utilisateur explique comment en enregistrer un (« Signing in with OAuth2 »).</translation>
    </message>
    <message>
        <source>The browser returned an answer that does not belong to this sign-in. Sign in again.</source>
        <translation>Le navigateur a renvoyé une réponse qui n&apos;appartient pas à cette connexion. Connectez-vous à nouveau.</translation>
    </message>
    <message>
        <source>Mailvane could not wait for the browser&apos;s answer on this computer.</source>
        <translation>Mailvane n&apos;a pas pu attendre la réponse du navigateur sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Mailvane</source>
        <translation>Mailvane</translation>
    </message>
    <message>
        <source>The sign-in has reached Mailvane. You can close this page.</source>
        <translation>La connexion est parvenue à Mailvane. Vous pouvez fermer cette page.</translation>
    </message>
</context>
<context>
    <name>SentText</name>
    <message>
        <source>Sent to %1 at %2</source>
        <translation>Envoyé à %1 à %2</translation>
    </message>
</context>
<context>
    <name>SmtpSteps</name>
    <message>
        <source>Connecting to SMTP server...</source>
        <translation>Connexion au serveur SMTP...</translation>
    </message>
    <message>
        <source>Authenticate...</source>
        <translation>Authentification...</translation>
    </message>
    <message>
        <source>Start sending...</source>
        <translation>Début de l&apos;envoi...</translation>
    </message>
    <message>
        <source>Start disconnecting...</source>
        <translation>Déconnexion...</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>About %1 s left</source>
        <translation>Encore environ %1 s</translation>
    </message>
    <message>
        <source>About %1 min %2 s left</source>
        <translation>Encore environ %1 min %2 s</translation>
    </message>
    <message>
        <source>About %1 h %2 min left</source>
        <translation>Encore environ %1 h %2 min</translation>
    </message>
</context>
<context>
    <name>mv::BuildMailMessage</name>
    <message>
        <source>Invalid address</source>
        <extracomment>The title of the error shown when a To or Cc address cannot be used.</extracomment>
        <translation>Adresse non valide</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;.</source>
        <translation>Impossible d&apos;ouvrir le fichier « %1 ».</translation>
    </message>
</context>
<context>
    <name>mv::ConnectionTestText</name>
    <message>
        <source>The connection works: %1 accepted the logon of %2 over an encrypted connection (%3).</source>
        <translation>La connexion fonctionne : %1 a accepté l&apos;identification de %2 par une connexion chiffrée (%3).</translation>
    </message>
    <message>
        <source>The connection works: %1 accepted the logon of %2. The connection is not encrypted.</source>
        <translation>La connexion fonctionne : %1 a accepté l&apos;identification de %2. La connexion n&apos;est pas chiffrée.</translation>
    </message>
    <message>
        <source>The connection to %1 works. No logon was tried, as the settings give no user name.</source>
        <translation>La connexion à %1 fonctionne. Aucune identification n&apos;a été tentée, car les paramètres n&apos;indiquent pas de nom d&apos;utilisateur.</translation>
    </message>
    <message>
        <source>The connection to %1 works. The server asks for no logon, so the password was not checked.</source>
        <translation>La connexion à %1 fonctionne. Le serveur ne demande pas d&apos;identification, le mot de passe n&apos;a donc pas été vérifié.</translation>
    </message>
    <message>
        <source>%1 accepts a logon only over an encrypted connection. Choose TLS in the mail settings.</source>
        <translation>%1 n&apos;accepte l&apos;identification que par une connexion chiffrée. Choisissez TLS dans les paramètres de messagerie.</translation>
    </message>
</context>
<context>
    <name>mv::DeliveryText</name>
    <message>
        <source>Could not send message.</source>
        <translation>Impossible d&apos;envoyer le message.</translation>
    </message>
    <message>
        <source>The certificate of the SMTP server %1 could not be verified: %2.</source>
        <extracomment>%1 is the server&apos;s name, %2 why the certificate failed (OpenSSL&apos;s own text).</extracomment>
        <translation>Le certificat du serveur SMTP %1 n&apos;a pas pu être vérifié : %2.</translation>
    </message>
    <message>
        <source>Host not found.</source>
        <translation>Hôte introuvable.</translation>
    </message>
    <message>
        <source>Invalid SMTP server name.</source>
        <translation>Nom de serveur SMTP non valide.</translation>
    </message>
    <message>
        <source>Connection refused.</source>
        <translation>Connexion refusée.</translation>
    </message>
    <message>
        <source>%1 takes no OAuth2 sign-in (XOAUTH2 or OAUTHBEARER), so the logon was not attempted.</source>
        <translation>%1 n&apos;accepte pas la connexion OAuth2 (XOAUTH2 ou OAUTHBEARER), l&apos;identification n&apos;a donc pas été tentée.</translation>
    </message>
    <message>
        <source>Invalid username or password.</source>
        <translation>Nom d&apos;utilisateur ou mot de passe non valide.</translation>
    </message>
    <message>
        <source>Could not authenticate.%1</source>
        <extracomment>%1 is the server&apos;s reply code (a number such as 454), written straight after the sentence&apos;s full stop.</extracomment>
        <translation>Échec de l&apos;authentification.%1</translation>
    </message>
    <message>
        <source>Could not authenticate.</source>
        <translation>Échec de l&apos;authentification.</translation>
    </message>
    <message>
        <source>The message is too large for the SMTP server: it has %1 bytes, the server accepts at most %2 bytes.</source>
        <translation>Le message est trop volumineux pour le serveur SMTP : il fait %1 octets, le serveur accepte au plus %2 octets.</translation>
    </message>
    <message>
        <source>TLS requried.</source>
        <extracomment>The server wants TLS (or a logon) before it takes the message. The English source is misspelt and kept as it is; it means &quot;TLS required.&quot;</extracomment>
        <translation>TLS requis.</translation>
    </message>
    <message>
        <source>Could not connect to SMTP server or SMTP server name is invalid.</source>
        <translation>Impossible de se connecter au serveur SMTP, ou le nom du serveur SMTP est non valide.</translation>
    </message>
    <message>
        <source>The password would be sent unencrypted, so the logon was not attempted. Choose TLS in the mail settings.</source>
        <translation>Le mot de passe serait envoyé en clair, l&apos;identification n&apos;a donc pas été tentée. Choisissez TLS dans les paramètres de messagerie.</translation>
    </message>
</context>
<context>
    <name>mv::ExpandTemplateHtml</name>
    <message>
        <source>Cannot open file &quot;%1&quot;.</source>
        <translation>Impossible d&apos;ouvrir le fichier « %1 ».</translation>
    </message>
</context>
<context>
    <name>mv::MailMessage</name>
    <message>
        <source>Cannot read file &quot;%1&quot;.</source>
        <translation>Impossible de lire le fichier « %1 ».</translation>
    </message>
</context>
<context>
    <name>mv::MessageBody</name>
    <message>
        <source>Cannot write %1: %2</source>
        <extracomment>%1 is a file, %2 why it cannot be written (the system&apos;s own words).</extracomment>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
</context>
<context>
    <name>mv::PictureCheck</name>
    <message>
        <source>the file ends early</source>
        <translation>il se termine prématurément</translation>
    </message>
    <message>
        <source>no JPEG marker where one must be</source>
        <translation>un marqueur JPEG obligatoire est absent</translation>
    </message>
    <message>
        <source>it holds no picture data</source>
        <translation>il ne contient aucune donnée d&apos;image</translation>
    </message>
    <message>
        <source>a JPEG segment has an impossible length</source>
        <translation>un segment JPEG a une longueur impossible</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>il ne contient aucune image</translation>
    </message>
    <message>
        <source>a GIF picture has an impossible code size</source>
        <translation>une image GIF a une taille de code impossible</translation>
    </message>
    <message>
        <source>no GIF block where one must be</source>
        <translation>un bloc GIF obligatoire est absent</translation>
    </message>
    <message>
        <source>a PNG chunk has an impossible length</source>
        <translation>un bloc PNG a une longueur impossible</translation>
    </message>
    <message>
        <source>the PNG header is missing</source>
        <translation>l&apos;en-tête PNG est absent</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <extracomment>%1 is a picture file, %2 what is wrong with it (&quot;the file ends early&quot;).</extracomment>
        <translation>Le fichier %1 est endommagé : %2</translation>
    </message>
</context>
<context>
    <name>mv::SendProgressDialog</name>
    <message>
        <source>Waiting for the server to confirm the message...</source>
        <translation>Attente de la confirmation du serveur...</translation>
    </message>
    <message>
        <source>Sending message...</source>
        <translation>Envoi du message...</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connexion...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Sending message (%1 of %2)</source>
        <extracomment>%1 and %2 are byte sizes (&quot;1.50 MBytes&quot;).</extracomment>
        <translation>Envoi du message (%1 sur %2)</translation>
    </message>
</context>
</TS>
