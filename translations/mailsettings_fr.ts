<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>mv::ConnectionTestDialog</name>
    <message>
        <source>Test connection</source>
        <translation>Tester la connexion</translation>
    </message>
    <message>
        <source>Connecting to SMTP server...</source>
        <translation>Connexion au serveur SMTP...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Annulation...</translation>
    </message>
</context>
<context>
    <name>mv::MailSettingsDialog</name>
    <message>
        <source>Signed in with %1.</source>
        <translation>Connecté avec %1.</translation>
    </message>
    <message>
        <source>Not signed in with %1 yet.</source>
        <translation>Pas encore connecté avec %1.</translation>
    </message>
    <message>
        <source>Required</source>
        <extracomment>Tool tip of the red star beside a field that must be filled in.</extracomment>
        <translation>Obligatoire</translation>
    </message>
    <message>
        <source> s</source>
        <extracomment>The unit after a number of seconds, with the space before it.</extracomment>
        <translation> s</translation>
    </message>
    <message>
        <source>Mail settings</source>
        <translation>Paramètres de messagerie</translation>
    </message>
    <message>
        <source>Email address:</source>
        <translation>Adresse e-mail&#xa0;:</translation>
    </message>
    <message>
        <source>Use username without server name</source>
        <translation>Nom d&apos;utilisateur sans nom de serveur</translation>
    </message>
    <message>
        <source>Log on with the part of the address before the &quot;@&quot;</source>
        <translation>Se connecter avec la partie de l&apos;adresse située avant le «&#xa0;@&#xa0;»</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>From name:</source>
        <translation>Nom de l&apos;expéditeur&#xa0;:</translation>
    </message>
    <message>
        <source>Use specific settings</source>
        <translation>Paramètres personnalisés</translation>
    </message>
    <message>
        <source>SMTP server</source>
        <translation>Serveur SMTP</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Use secure connection</source>
        <translation>Utiliser une connexion sécurisée</translation>
    </message>
    <message>
        <source>No</source>
        <extracomment>No secure connection.</extracomment>
        <translation>Non</translation>
    </message>
    <message>
        <source>TLS, if available</source>
        <translation>TLS si disponible</translation>
    </message>
    <message>
        <source>TLS</source>
        <translation>TLS</translation>
    </message>
    <message>
        <source>SSL</source>
        <translation>SSL</translation>
    </message>
    <message>
        <source>TLS from the start of the connection</source>
        <translation>TLS dès le début de la connexion</translation>
    </message>
    <message>
        <source>STARTTLS before the logon, required</source>
        <translation>STARTTLS avant l&apos;authentification, obligatoire</translation>
    </message>
    <message>
        <source>Use specific SMTP logon</source>
        <translation>Identifiants SMTP personnalisés</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Nom d&apos;utilisateur&#xa0;:</translation>
    </message>
    <message>
        <source>SMTP logon password</source>
        <translation>Mot de passe de l&apos;authentification SMTP</translation>
    </message>
    <message>
        <source> Choose server:</source>
        <translation> Choisir un serveur&#xa0;:</translation>
    </message>
    <message>
        <source>Choose server</source>
        <translation>Choisir un serveur</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>Time limit to connect:</source>
        <translation>Délai de connexion&#xa0;:</translation>
    </message>
    <message>
        <source>Time limit for replies:</source>
        <translation>Délai de réponse&#xa0;:</translation>
    </message>
    <message>
        <source>Extra CA file:</source>
        <translation>Fichier AC supplémentaire&#xa0;:</translation>
    </message>
    <message>
        <source>None: the system&apos;s CAs only</source>
        <translation>Aucun&#xa0;: uniquement les AC du système</translation>
    </message>
    <message>
        <source>A PEM file with the certificate of the authority that signed your server&apos;s certificate, for a server the system does not trust</source>
        <translation>Un fichier PEM contenant le certificat de l&apos;autorité qui a signé le certificat de votre serveur, pour un serveur auquel le système ne fait pas confiance</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Parcourir...</translation>
    </message>
    <message>
        <source>Allow sending the password unencrypted to a server on another machine (unsafe)</source>
        <translation>Autoriser l&apos;envoi du mot de passe non chiffré à un serveur d&apos;une autre machine (non sécurisé)</translation>
    </message>
    <message>
        <source>How long to wait for the server to accept the connection</source>
        <translation>Durée d&apos;attente avant que le serveur accepte la connexion</translation>
    </message>
    <message>
        <source>How long to wait for each reply of the server</source>
        <translation>Durée d&apos;attente de chaque réponse du serveur</translation>
    </message>
    <message>
        <source>&amp;Advanced</source>
        <translation>&amp;Avancé</translation>
    </message>
    <message>
        <source>&amp;Test connection</source>
        <translation>&amp;Tester la connexion</translation>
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
        <source>Connect and log on with the settings shown, saved or not; nothing is sent</source>
        <translation>Se connecter et s&apos;authentifier avec les paramètres affichés, enregistrés ou non&#xa0;; rien n&apos;est envoyé</translation>
    </message>
    <message>
        <source>Invalid email address</source>
        <translation>Adresse e-mail non valide</translation>
    </message>
    <message>
        <source>The port must be a number from %1 to %2.</source>
        <translation>Le port doit être un nombre compris entre %1 et %2.</translation>
    </message>
    <message>
        <source>Extra CA file</source>
        <translation>Fichier AC supplémentaire</translation>
    </message>
    <message>
        <source>Certificates (*.pem *.crt *.cer);;All files (*)</source>
        <translation>Certificats (*.pem *.crt *.cer);;Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>mv::ServerCatalogue</name>
    <message>
        <source>The package holds no &quot;server.xml&quot;.</source>
        <translation>Le paquet ne contient pas de «&#xa0;server.xml&#xa0;».</translation>
    </message>
    <message>
        <source>The server profile &quot;%1&quot; is left out of the server list: %2</source>
        <translation>Le profil de serveur «&#xa0;%1&#xa0;» est exclu de la liste des serveurs&#xa0;: %2</translation>
    </message>
    <message>
        <source>Custom SMTP Server</source>
        <extracomment>The tile and tool tip of the server whose settings the user types in.</extracomment>
        <translation>Autre serveur SMTP</translation>
    </message>
</context>
<context>
    <name>mv::ServerDescription</name>
    <message>
        <source>The server profile&apos;s &quot;%1&quot; is not %2.</source>
        <extracomment>%1 is an element of the profile&apos;s XML (&quot;smtpport&quot;), %2 what it must hold (&quot;true or false&quot;).</extracomment>
        <translation>L&apos;élément «&#xa0;%1&#xa0;» du profil de serveur doit être %2.</translation>
    </message>
    <message>
        <source>an https URL</source>
        <translation>une URL https</translation>
    </message>
    <message>
        <source>a name of letters and digits</source>
        <translation>un nom composé de lettres et de chiffres</translation>
    </message>
    <message>
        <source>true or false</source>
        <extracomment>The words &quot;true&quot; and &quot;false&quot; as written in the profile.</extracomment>
        <translation>«&#xa0;true&#xa0;» ou «&#xa0;false&#xa0;»</translation>
    </message>
    <message>
        <source>The server profile is not well-formed XML.</source>
        <translation>Le profil de serveur n&apos;est pas un XML bien formé.</translation>
    </message>
    <message>
        <source>The document is not a server profile.</source>
        <translation>Le document n&apos;est pas un profil de serveur.</translation>
    </message>
    <message>
        <source>a port number (1 to 65535)</source>
        <translation>un numéro de port (1 à 65535)</translation>
    </message>
    <message>
        <source>a secure-connection type (0 to 3)</source>
        <translation>un type de connexion sécurisée (0 à 3)</translation>
    </message>
    <message>
        <source>a message size in bytes (1 or more)</source>
        <translation>une taille de message en octets (1 ou plus)</translation>
    </message>
</context>
<context>
    <name>mv::ServerTileGrid</name>
    <message>
        <source>Suggested</source>
        <extracomment>The badge on the tile of the server that serves the address typed.</extracomment>
        <translation>Suggéré</translation>
    </message>
</context>
<context>
    <name>mv::SignInWaitDialog</name>
    <message>
        <source>Sign in with %1 in your browser, then come back here. If no browser opened, open this link in one:</source>
        <translation>Connectez-vous avec %1 dans votre navigateur, puis revenez ici. Si aucun navigateur ne s&apos;est ouvert, ouvrez ce lien dans un navigateur&#xa0;:</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Copier le lien</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
</TS>
