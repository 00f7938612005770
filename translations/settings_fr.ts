<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>mv::ComposerFolder</name>
    <message>
        <source>The folder &apos;%1&apos; cannot be locked: %2.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» ne peut pas être verrouillé&#xa0;: %2.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no composer&apos;s folder.</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas un dossier de fenêtre de rédaction.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; is in use.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» est déjà utilisé.</translation>
    </message>
</context>
<context>
    <name>mv::Crypto</name>
    <message>
        <source>CryptoAPI error during: %1</source>
        <extracomment>%1 is the step that failed, such as &quot;CryptEncrypt&quot;.</extracomment>
        <translation>Erreur CryptoAPI pendant&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>mv::PluginFolders</name>
    <message>
        <source>The working folder is not known yet.</source>
        <translation>Le dossier de travail n&apos;est pas encore connu.</translation>
    </message>
</context>
<context>
    <name>mv::PrivateFolder</name>
    <message>
        <source>The folder &apos;%1&apos; cannot be opened: %2.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» ne peut pas être ouvert&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; does not exist.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Mailvane will not use the folder &apos;%1&apos;: %2.</source>
        <extracomment>%2 says why (&quot;&apos;/tmp/x&apos; is a symbolic link&quot;).</extracomment>
        <translation>Mailvane n&apos;utilisera pas le dossier «&#xa0;%1&#xa0;»&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; cannot be created: %2.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» ne peut pas être créé&#xa0;: %2.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a symbolic link</source>
        <translation>«&#xa0;%1&#xa0;» est un lien symbolique</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a folder</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>&apos;%1&apos; belongs to another user</source>
        <translation>«&#xa0;%1&#xa0;» appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>other users can change &apos;%1&apos; (mode %2)</source>
        <translation>d&apos;autres utilisateurs peuvent modifier «&#xa0;%1&#xa0;» (mode %2)</translation>
    </message>
    <message>
        <source>its mode is %1, and it must be 0700 so that no other user can reach it</source>
        <translation>son mode est %1 alors qu&apos;il doit être 0700 pour qu&apos;aucun autre utilisateur n&apos;y ait accès</translation>
    </message>
</context>
<context>
    <name>mv::SecretStore</name>
    <message>
        <source>The desktop&apos;s keyring did not answer.</source>
        <translation>Le trousseau de clés du bureau n&apos;a pas répondu.</translation>
    </message>
    <message>
        <source>The desktop&apos;s keyring refused the request: %1</source>
        <extracomment>%1 is the keyring&apos;s own reason.</extracomment>
        <translation>Le trousseau de clés du bureau a refusé la demande&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>mv::SettingsManager</name>
    <message>
        <source>Cannot assign a %1 to a %2</source>
        <extracomment>%1 and %2 are names of classes (&quot;TParameterItem&quot;).</extracomment>
        <translation>Impossible d&apos;affecter un %1 à un %2</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Indice de liste hors limites (%1)</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Impossible de définir les données de «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>mv::Variant</name>
    <message>
        <source>Overflow while converting variant of type (%1) into type (%2)</source>
        <translation>Dépassement lors de la conversion d&apos;un variant de type (%1) en type (%2)</translation>
    </message>
    <message>
        <source>Could not convert variant of type (%1) into type (%2)</source>
        <translation>Impossible de convertir un variant de type (%1) en type (%2)</translation>
    </message>
</context>
</TS>
