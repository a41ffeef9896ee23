<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AccessibilityAlert</name>
    <message>
        <source>Another program holds the keyboard</source>
        <translation>Un autre programme tient le clavier</translation>
    </message>
    <message>
        <source>The link is on your clipboard, but Orvalin did not type the paste: the screen is locked, or a password prompt, a screen locker or an open menu of another program holds the keyboard.

Unlock the screen or close that prompt or menu, then paste the link yourself with Ctrl+V.</source>
        <translation>Le lien est dans votre presse-papiers, mais Orvalin n’a pas collé : l’écran est verrouillé, ou une demande de mot de passe, un verrouillage d’écran ou un menu ouvert d’un autre programme tient le clavier.

Déverrouillez l’écran ou fermez cette demande ou ce menu, puis collez le lien vous-même avec Ctrl+V.</translation>
    </message>
    <message>
        <source>The X server does not let Orvalin type</source>
        <translation>Le serveur X ne laisse pas Orvalin taper</translation>
    </message>
    <message>
        <source>Orvalin types the paste shortcut through the X server&apos;s XTEST extension, and this X server does not offer it. Your clipboard is unchanged.

X servers offer XTEST unless started without it: a remote-desktop or kiosk server may leave it out (check with &quot;xdpyinfo | grep XTEST&quot;). Enable it in the server&apos;s settings, or use Enrich Clipboard Only and paste the link yourself with Ctrl+V.</source>
        <translation>Orvalin tape le raccourci de collage via l’extension XTEST du serveur X, et ce serveur X ne la propose pas. Votre presse-papiers est inchangé.

Les serveurs X proposent XTEST sauf s’ils sont lancés sans : un serveur de bureau à distance ou de borne peut l’omettre (vérifiez avec « xdpyinfo | grep XTEST »). Activez-la dans les réglages du serveur, ou utilisez « Enrichir le presse-papiers seulement » et collez le lien vous-même avec Ctrl+V.</translation>
    </message>
    <message>
        <source>Orvalin cannot type into this window</source>
        <translation>Orvalin ne peut pas taper dans cette fenêtre</translation>
    </message>
    <message>
        <source>The link is on your clipboard, but this Wayland desktop gives Orvalin no way to type into the window that has the focus.

On GNOME and KDE Plasma, allow Orvalin to control the keyboard when the desktop&apos;s Remote Desktop prompt asks (quit and start Orvalin again to be asked again). On sway and other wlroots desktops the compositor must offer the virtual keyboard protocol. Windows running through XWayland are always reached. Meanwhile, paste the link yourself with Ctrl+V.</source>
        <translation>Le lien est dans votre presse-papiers, mais ce bureau Wayland ne donne à Orvalin aucun moyen de taper dans la fenêtre qui a le focus.

Sous GNOME et KDE Plasma, autorisez Orvalin à contrôler le clavier quand la demande de bureau à distance s’affiche (quittez et relancez Orvalin pour qu’elle revienne). Sous sway et les autres bureaux wlroots, le compositeur doit proposer le protocole de clavier virtuel. Les fenêtres qui passent par XWayland sont toujours atteintes. En attendant, collez le lien vous-même avec Ctrl+V.</translation>
    </message>
    <message>
        <source>Details: %1</source>
        <translation>Détails : %1</translation>
    </message>
    <message>
        <source>Open the User Guide</source>
        <translation>Ouvrir le guide</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>AccountTab</name>
    <message>
        <source>Set a base URL above to enable ID links.</source>
        <translation>Indiquez une URL de base ci-dessus pour activer les liens d’ID.</translation>
    </message>
    <message>
        <source>Base URL</source>
        <translation>URL de base</translation>
    </message>
    <message>
        <source>Copy a 24-character hex id (e.g. a MongoDB ObjectId), hit your hotkey, and it pastes a link to this URL + the id — no API call or token needed. A trailing slash is added automatically. Leave blank to turn ID links off.</source>
        <translation>Copiez un identifiant hexadécimal de 24 caractères (par exemple un ObjectId MongoDB), appuyez sur votre raccourci : un lien vers cette URL suivie de l’identifiant est collé, sans appel d’API ni jeton. Une barre oblique finale est ajoutée automatiquement. Laissez vide pour désactiver les liens d’ID.</translation>
    </message>
    <message>
        <source>ID links</source>
        <translation>Liens d’ID</translation>
    </message>
    <message>
        <source>ID link paste format</source>
        <translation>Format de collage des liens d’ID</translation>
    </message>
    <message>
        <source>ID links have their own format (Jira/Confluence keep the General setting). URL Only pastes just the address — ideal for a browser bar. The others show the id as the link text.</source>
        <translation>Les liens d’ID ont leur propre format (Jira et Confluence gardent le réglage général). « URL seule » colle uniquement l’adresse, idéal pour la barre d’adresse. Les autres affichent l’identifiant comme texte du lien.</translation>
    </message>
    <message>
        <source>Pastes as:</source>
        <translation>Collé sous la forme :</translation>
    </message>
    <message>
        <source>Paste format</source>
        <translation>Format de collage</translation>
    </message>
    <message>
        <source>Link:</source>
        <translation>Lien :</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Enrich Clipboard Only</source>
        <translation>Enrichir le presse-papiers seulement</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Récents</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Préférences…</translation>
    </message>
    <message>
        <source>View Logs…</source>
        <translation>Afficher le journal…</translation>
    </message>
    <message>
        <source>About Orvalin</source>
        <translation>À propos d’Orvalin</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Set your Atlassian email + scoped API token in Preferences.</source>
        <translation>Indiquez votre e-mail Atlassian et un jeton d’API à portée limitée dans les Préférences.</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Effacer les récents</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Orvalin Logs</source>
        <translation>Journal d’Orvalin</translation>
    </message>
    <message>
        <source>Orvalin for Jira</source>
        <translation>Orvalin pour Jira</translation>
    </message>
    <message>
        <source>Version %1

Turn copied Jira URLs into rich hyperlinks.

Hotkey: %2</source>
        <translation>Version %1

Transforme les URL Jira copiées en liens enrichis.

Raccourci : %2</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Settings can&apos;t be saved to %1 (%2). They apply until Orvalin quits and are saved as soon as the file can be written.</source>
        <translation>Les réglages ne peuvent pas être enregistrés dans %1 (%2). Ils s'appliquent jusqu'à la fermeture d'Orvalin et seront enregistrés dès que le fichier pourra être écrit.</translation>
    </message>
</context>
<context>
    <name>AutocompleteList</name>
    <message>
        <source>Template fields</source>
        <translation>Champs du modèle</translation>
    </message>
</context>
<context>
    <name>ChipButton</name>
    <message>
        <source>Insert </source>
        <translation>Insérer </translation>
    </message>
</context>
<context>
    <name>ConfluenceTab</name>
    <message>
        <source>Try a real page:</source>
        <translation>Une vraie page :</translation>
    </message>
    <message>
        <source>Paste a page URL</source>
        <translation>Collez l’URL d’une page</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Confluence API token from the keyring. Unlock the keyring and try again.</source>
        <translation>Impossible de lire le jeton d’API Confluence dans le trousseau. Déverrouillez le trousseau et réessayez.</translation>
    </message>
    <message>
        <source>Set your Confluence API token first (Connection tab).</source>
        <translation>Indiquez d’abord votre jeton d’API Confluence (onglet Connexion).</translation>
    </message>
    <message>
        <source>Paste a Confluence page URL (or a numeric page id).</source>
        <translation>Collez l’URL d’une page Confluence (ou un ID de page numérique).</translation>
    </message>
    <message>
        <source>Couldn&apos;t fetch that page.</source>
        <translation>Impossible de récupérer cette page.</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>Sample page</source>
        <translation>Page d’exemple</translation>
    </message>
    <message>
        <source>Type `{` or click a chip to insert a field. `{space}` and `{type}` are read from the page URL; `{title}` is fetched. Use `&lt;i&gt;…&lt;/i&gt;` / `&lt;b&gt;…&lt;/b&gt;` for italic / bold.</source>
        <translation>Tapez `{` ou cliquez sur une pastille pour insérer un champ. `{space}` et `{type}` viennent de l’URL de la page ; `{title}` est récupéré. Utilisez `&lt;i&gt;…&lt;/i&gt;` / `&lt;b&gt;…&lt;/b&gt;` pour l’italique / le gras.</translation>
    </message>
</context>
<context>
    <name>ConnectionResultLine</name>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Réussite</translation>
    </message>
</context>
<context>
    <name>ConnectionTab</name>
    <message>
        <source>How to get a scoped %1 API token:</source>
        <translation>Obtenir un jeton d’API %1 à portée limitée :</translation>
    </message>
    <message>
        <source>• Go to </source>
        <translation>• Allez sur </translation>
    </message>
    <message>
        <source> → Security → API tokens</source>
        <translation> → Sécurité → Jetons d’API</translation>
    </message>
    <message>
        <source>• Click &quot;Create API token with scopes&quot; (not the plain button)</source>
        <translation>• Cliquez sur « Create API token with scopes » (pas sur le bouton simple)</translation>
    </message>
    <message>
        <source>• Pick app: %1, then your site</source>
        <translation>• Choisissez l’application %1, puis votre site</translation>
    </message>
    <message>
        <source>• Scope: read:jira-work (add read:me to also show your name in Test Connection)</source>
        <translation>• Portée : read:jira-work (ajoutez read:me pour voir aussi votre nom dans Tester la connexion)</translation>
    </message>
    <message>
        <source>• Set a 90-day expiry</source>
        <translation>• Choisissez une expiration à 90 jours</translation>
    </message>
    <message>
        <source>• Copy the token, paste it here, click Save Token</source>
        <translation>• Copiez le jeton, collez-le ici, cliquez sur Enregistrer le jeton</translation>
    </message>
    <message>
        <source>(Atlassian tokens are single-product, so this is separate from Jira&apos;s.)</source>
        <translation>(Les jetons Atlassian valent pour un seul produit : celui-ci est distinct de celui de Jira.)</translation>
    </message>
    <message>
        <source>Token saved today.</source>
        <translation>Jeton enregistré aujourd’hui.</translation>
    </message>
    <message>
        <source>Token saved 1 day ago.</source>
        <translation>Jeton enregistré il y a 1 jour.</translation>
    </message>
    <message numerus="yes">
        <source>Token saved %n days ago.</source>
        <translation>
            <numerusform>Jeton enregistré il y a %n jour.</numerusform>
            <numerusform>Jeton enregistré il y a %n jours.</numerusform>
        </translation>
    </message>
    <message>
        <source> — consider rotating.</source>
        <translation> — pensez à le renouveler.</translation>
    </message>
    <message>
        <source>Base URL</source>
        <translation>URL de base</translation>
    </message>
    <message>
        <source>Other Sites</source>
        <translation>Autres sites</translation>
    </message>
    <message>
        <source>Other sites</source>
        <translation>Autres sites</translation>
    </message>
    <message>
        <source>One per line. Links of these sites are enriched too, with the same e-mail and tokens.</source>
        <translation>Un par ligne. Les liens de ces sites sont aussi enrichis, avec le même e-mail et les mêmes jetons.</translation>
    </message>
    <message>
        <source>Atlassian Email</source>
        <translation>E-mail Atlassian</translation>
    </message>
    <message>
        <source>Create or manage API tokens at </source>
        <translation>Créez ou gérez vos jetons d’API sur </translation>
    </message>
    <message>
        <source>Opens the Atlassian API tokens page in your browser.</source>
        <translation>Ouvre la page des jetons d’API Atlassian dans votre navigateur.</translation>
    </message>
    <message>
        <source>Confluence (optional)</source>
        <translation>Confluence (facultatif)</translation>
    </message>
    <message>
        <source>API Token</source>
        <translation>Jeton d’API</translation>
    </message>
    <message>
        <source>Paste your scoped %1 token here</source>
        <translation>Collez ici votre jeton %1 à portée limitée</translation>
    </message>
    <message>
        <source> API token</source>
        <translation> (jeton d’API)</translation>
    </message>
    <message>
        <source>Scoped token with the read:jira-work scope. Hover the field for instructions.</source>
        <translation>Jeton avec la portée read:jira-work. Survolez le champ pour voir la marche à suivre.</translation>
    </message>
    <message>
        <source>Save Token</source>
        <translation>Enregistrer le jeton</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Tester la connexion</translation>
    </message>
    <message>
        <source>Save %1 token</source>
        <translation>Enregistrer le jeton %1</translation>
    </message>
    <message>
        <source>Test %1 connection</source>
        <translation>Tester la connexion %1</translation>
    </message>
    <message>
        <source>• Scopes: read:page:confluence and read:space:confluence (short links and view-action links name the space only by its id)</source>
        <translation>• Portées : read:page:confluence et read:space:confluence (les liens courts et les liens viewpage.action ne désignent l&apos;espace que par son identifiant)</translation>
    </message>
    <message>
        <source>A separate scoped token with the read:page:confluence and read:space:confluence scopes. Leave blank to skip Confluence links. Hover the field for instructions.</source>
        <translation>Un jeton distinct avec les portées read:page:confluence et read:space:confluence. Laissez vide pour ignorer les liens Confluence. Survolez le champ pour les instructions.</translation>
    </message>
</context>
<context>
    <name>DataCenterCheck</name>
    <message>
        <source>Enter the site&apos;s address, e.g. https://jira.example.com.</source>
        <translation>Saisissez l'adresse du site, par exemple https://jira.example.com.</translation>
    </message>
    <message>
        <source>No personal access token for %1. Create one in your %2 profile.</source>
        <translation>Aucun jeton d'accès personnel pour %1. Créez-en un dans votre profil %2.</translation>
    </message>
    <message>
        <source>%1 did not answer in time. Check the address and your network, then try again.</source>
        <translation>%1 n'a pas répondu à temps. Vérifiez l'adresse et votre réseau, puis réessayez.</translation>
    </message>
    <message>
        <source>Token rejected by %1. Create a personal access token in your %2 profile.</source>
        <translation>Jeton refusé par %1. Créez un jeton d'accès personnel dans votre profil %2.</translation>
    </message>
    <message>
        <source>Connected to %1 (%2) as %3.</source>
        <translation>Connecté à %1 (%2) en tant que %3.</translation>
    </message>
</context>
<context>
    <name>DataCenterClient</name>
    <message>
        <source>Page not found on %1.</source>
        <translation>Page introuvable sur %1.</translation>
    </message>
    <message>
        <source>Token rejected by %1 (HTTP 401). Create a personal access token in your %2 profile.</source>
        <translation>Jeton refusé par %1 (HTTP 401). Créez un jeton d'accès personnel dans votre profil %2.</translation>
    </message>
    <message>
        <source>Access denied by %1 (HTTP 403). Ask your %2 administrator for access, or create a personal access token with it in your %2 profile.</source>
        <translation>Accès refusé par %1 (HTTP 403). Demandez l'accès à votre administrateur %2, ou créez un jeton d'accès personnel qui l'a dans votre profil %2.</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted. Install your company&apos;s certificate authority on the system, then try again.</source>
        <translation>Le certificat de %1 n'est pas reconnu. Installez l'autorité de certification de votre entreprise sur le système, puis réessayez.</translation>
    </message>
</context>
<context>
    <name>EmojiPicker</name>
    <message>
        <source>Emoji picker</source>
        <translation>Sélecteur d’emoji</translation>
    </message>
    <message>
        <source>Search by name</source>
        <translation>Rechercher par nom</translation>
    </message>
    <message>
        <source>Search emoji</source>
        <translation>Rechercher un emoji</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>Emoji</translation>
    </message>
</context>
<context>
    <name>EmojiTable</name>
    <message>
        <source>Emoji picker</source>
        <translation>Sélecteur d’emoji</translation>
    </message>
    <message>
        <source>Open the emoji picker. Ctrl+. also works when the field is focused.</source>
        <translation>Ouvre le sélecteur d’emoji. Ctrl+. fonctionne aussi quand le champ a le focus.</translation>
    </message>
    <message>
        <source>Type emojis</source>
        <translation>Emojis par type</translation>
    </message>
    <message>
        <source>Maps Jira issue types → emoji for the `{type-emoji}` placeholder. Case-insensitive. The Comment row feeds `{comment-emoji}`.</source>
        <translation>Associe un emoji aux types de tickets Jira pour l’espace réservé `{type-emoji}`. Sans distinction de casse. La ligne Commentaire alimente `{comment-emoji}`.</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Commentaire</translation>
    </message>
    <message>
        <source>Comment emoji</source>
        <translation>Emoji de commentaire</translation>
    </message>
    <message>
        <source>Add type</source>
        <translation>Ajouter un type</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>Valeurs par défaut</translation>
    </message>
    <message>
        <source>Restore the default Bug / Story / Task / Epic / Sub-task mapping.</source>
        <translation>Rétablit l’association par défaut Bug / Story / Task / Epic / Sub-task.</translation>
    </message>
    <message>
        <source>Issue type (e.g., Bug)</source>
        <translation>Type de ticket (par ex. Bug)</translation>
    </message>
    <message>
        <source>Issue type</source>
        <translation>Type de ticket</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>Emoji</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Remove this mapping.</source>
        <translation>Supprime cette association.</translation>
    </message>
</context>
<context>
    <name>GeneralTab</name>
    <message>
        <source>Reset to %1 (the default hotkey).</source>
        <translation>Revenir à %1 (le raccourci par défaut).</translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation>Appuyez sur des touches…</translation>
    </message>
    <message>
        <source>Click, then press the key combination you want to use.</source>
        <translation>Cliquez, puis appuyez sur la combinaison de touches souhaitée.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Reset shortcut</source>
        <translation>Réinitialiser le raccourci</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Raccourci</translation>
    </message>
    <message>
        <source>Click, then press a key combination. Useful when your laptop and external keyboard have different modifier layouts.</source>
        <translation>Cliquez, puis appuyez sur une combinaison de touches. Utile quand le portable et le clavier externe placent les touches de modification différemment.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Remove the alternate shortcut.</source>
        <translation>Supprime l’autre raccourci.</translation>
    </message>
    <message>
        <source>Clear alternate shortcut</source>
        <translation>Effacer l’autre raccourci</translation>
    </message>
    <message>
        <source>Alternate</source>
        <translation>Autre raccourci</translation>
    </message>
    <message>
        <source>Both shortcuts fire the same Enrich action. Pick combos that nothing else on your desktop uses — global hotkeys are exclusive.</source>
        <translation>Les deux raccourcis déclenchent la même action. Choisissez des combinaisons que rien d’autre n’utilise sur votre bureau : un raccourci global n’appartient qu’à un seul programme.</translation>
    </message>
    <message>
        <source>This desktop gives programs no global hotkeys: in its keyboard settings, bind your shortcut to the command </source>
        <translation>Ce bureau ne donne pas de raccourcis globaux aux programmes : dans ses réglages du clavier, associez votre raccourci à la commande </translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Raccourci</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Lancer à l’ouverture de session</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Paste format</source>
        <translation>Format de collage</translation>
    </message>
    <message>
        <source>Rich Link works in Slack/Mail. Markdown for GitHub/Notion. Plain for terminals. Applies to both Jira and Confluence links, and to a copied list of them: one link per line.</source>
        <translation>Le lien enrichi fonctionne dans Slack et les e-mails, Markdown dans GitHub et Notion, le texte brut dans les terminaux. S’applique aux liens Jira et Confluence, et à une liste copiée de ces liens : un lien par ligne.</translation>
    </message>
    <message>
        <source>Restore original clipboard after paste</source>
        <translation>Rétablir ensuite le presse-papiers</translation>
    </message>
    <message>
        <source>The hotkey behaves like paste-special: about half a second after the enriched link lands, whatever you&apos;d copied comes back — so a plain Ctrl+V later pastes the original, not the formatted link. Applies to ID links too. Enrich Clipboard Only always keeps the enriched link. The tray menu&apos;s Recent pastes one of your last ten links again, without a fetch.</source>
        <translation>Le raccourci agit comme un collage spécial : une demi-seconde environ après le lien enrichi, ce que vous aviez copié revient ; un simple Ctrl+V colle ensuite l’original, pas le lien mis en forme. Vaut aussi pour les liens d’ID. « Enrichir le presse-papiers seulement » garde toujours le lien enrichi. Récents, dans le menu de la zone de notification, recolle l’un de vos dix derniers liens sans nouvelle récupération.</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Shortcut </source>
        <translation>Raccourci </translation>
    </message>
    <message>
        <source>Alternate shortcut </source>
        <translation>Autre raccourci </translation>
    </message>
    <message>
        <source>Example:</source>
        <translation>Exemple :</translation>
    </message>
    <message>
        <source>Fetch titles as soon as a link is copied</source>
        <translation>Récupérer les titres dès qu&apos;un lien est copié</translation>
    </message>
    <message>
        <source>The title is fetched while you switch windows, so the hotkey pastes it at once; off, Orvalin reads the clipboard only when you press it.</source>
        <translation>Le titre est récupéré pendant que vous changez de fenêtre, et le raccourci le colle aussitôt ; désactivé, Orvalin ne lit le presse-papiers qu&apos;au moment où vous appuyez dessus.</translation>
    </message>
</context>
<context>
    <name>HotkeyFormat</name>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
</context>
<context>
    <name>HotkeyInstall</name>
    <message>
        <source>Enrich &amp;&amp; Paste (%1)</source>
        <translation>Enrichir &amp;&amp; coller (%1)</translation>
    </message>
    <message>
        <source>Enrich &amp;&amp; Paste</source>
        <translation>Enrichir &amp;&amp; coller</translation>
    </message>
</context>
<context>
    <name>IniDefaultsStore</name>
    <message>
        <source>its folder %1 cannot be made</source>
        <translation>son dossier %1 ne peut pas être créé</translation>
    </message>
    <message>
        <source>the file cannot be written: %1</source>
        <translation>le fichier ne peut pas être écrit : %1</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>le disque est plein</translation>
    </message>
    <message>
        <source>its folder %1 cannot be written: %2</source>
        <translation>son dossier %1 n'est pas accessible en écriture : %2</translation>
    </message>
    <message>
        <source>the disk is full: %1</source>
        <translation>le disque est plein : %1</translation>
    </message>
    <message>
        <source>the file could not be saved</source>
        <translation>le fichier n'a pas pu être enregistré</translation>
    </message>
</context>
<context>
    <name>JiraTab</name>
    <message>
        <source>Comment link</source>
        <translation>Lien de commentaire</translation>
    </message>
    <message>
        <source>Issue link</source>
        <translation>Lien de ticket</translation>
    </message>
    <message>
        <source>Sample type</source>
        <translation>Type d’exemple</translation>
    </message>
    <message>
        <source>Try a real ticket:</source>
        <translation>Un vrai ticket :</translation>
    </message>
    <message>
        <source>Sample ticket</source>
        <translation>Ticket d’exemple</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Jira API token from the keyring. Unlock the keyring and try again.</source>
        <translation>Impossible de lire le jeton d’API Jira dans le trousseau. Déverrouillez le trousseau et réessayez.</translation>
    </message>
    <message>
        <source>Set your API token first.</source>
        <translation>Indiquez d’abord votre jeton d’API.</translation>
    </message>
    <message>
        <source>Failed to fetch </source>
        <translation>Échec de la récupération : </translation>
    </message>
    <message>
        <source>Type `{` or click a chip to insert a field. Wrap comment-only parts in `&lt;c&gt;…&lt;/c&gt;` so they vanish on non-comment links, and `&lt;i&gt;…&lt;/i&gt;` / `&lt;b&gt;…&lt;/b&gt;` for italic / bold.</source>
        <translation>Tapez `{` ou cliquez sur une pastille pour insérer un champ. Entourez de `&lt;c&gt;…&lt;/c&gt;` ce qui ne vaut que pour les commentaires, pour que cela disparaisse des autres liens, et de `&lt;i&gt;…&lt;/i&gt;` / `&lt;b&gt;…&lt;/b&gt;` pour l’italique / le gras.</translation>
    </message>
</context>
<context>
    <name>LogView</name>
    <message>
        <source>Activity Log</source>
        <translation>Journal d’activité</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>Tout copier</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>No activity yet. Trigger the hotkey or click Test Connection to see entries here.</source>
        <translation>Aucune activité pour l’instant. Utilisez le raccourci ou cliquez sur Tester la connexion pour voir des entrées ici.</translation>
    </message>
    <message>
        <source>Activity log</source>
        <translation>Journal d’activité</translation>
    </message>
    <message>
        <source>Tokens are never logged. Safe to share when reporting a bug.</source>
        <translation>Les jetons ne sont jamais journalisés. Vous pouvez le partager sans risque pour signaler un bogue.</translation>
    </message>
    <message>
        <source>Copied ✓</source>
        <translation>Copié ✓</translation>
    </message>
    <message>
        <source>%1 entries (last %2 kept)</source>
        <translation>%1 entrées (les %2 dernières sont conservées)</translation>
    </message>
</context>
<context>
    <name>Pipeline</name>
    <message>
        <source>Jira API token not set. Open Preferences.</source>
        <translation>Aucun jeton d’API Jira. Ouvrez les Préférences.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Jira API token from the keyring. Unlock the keyring and try again.</source>
        <translation>Impossible de lire le jeton d’API Jira dans le trousseau. Déverrouillez le trousseau et réessayez.</translation>
    </message>
    <message>
        <source>Confluence API token not set. Add one in Preferences → Connection.</source>
        <translation>Aucun jeton d’API Confluence. Ajoutez-en un dans Préférences → Connexion.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Confluence API token from the keyring. Unlock the keyring and try again.</source>
        <translation>Impossible de lire le jeton d’API Confluence dans le trousseau. Déverrouillez le trousseau et réessayez.</translation>
    </message>
    <message>
        <source>Email not set. Open Preferences.</source>
        <translation>Aucun e-mail indiqué. Ouvrez les Préférences.</translation>
    </message>
    <message>
        <source>Clipboard: </source>
        <translation>Presse-papiers : </translation>
    </message>
    <message>
        <source>Couldn&apos;t paste on this desktop — the link is on your clipboard; paste it with Ctrl+V.</source>
        <translation>Impossible de coller sur ce bureau — le lien est dans votre presse-papiers ; collez-le avec Ctrl+V.</translation>
    </message>
    <message>
        <source>Clipboard updated but paste failed: </source>
        <translation>Presse-papiers mis à jour, mais le collage a échoué : </translation>
    </message>
    <message>
        <source>Couldn&apos;t put the link on the clipboard: %1.</source>
        <translation>Impossible de mettre le lien dans le presse-papiers : %1.</translation>
    </message>
    <message>
        <source>Failed to fetch </source>
        <translation>Échec de la récupération : </translation>
    </message>
    <message>
        <source>Failed to fetch Confluence page </source>
        <translation>Échec de la récupération de la page Confluence </translation>
    </message>
    <message>
        <source>Couldn&apos;t fetch any of the %1 links: %2</source>
        <translation>Aucun des %1 liens n’a pu être récupéré : %2</translation>
    </message>
    <message>
        <source>%1 %2 links; %3 couldn&apos;t be fetched: %4</source>
        <translation>%2 liens %1 ; %3 n’ont pas pu être récupérés : %4</translation>
    </message>
    <message>
        <source>Pasted</source>
        <translation>collés</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>copiés</translation>
    </message>
    <message>
        <source>Clipboard is empty or not text.</source>
        <translation>Le presse-papiers est vide ou ne contient pas de texte.</translation>
    </message>
    <message>
        <source>Set your Atlassian site URL in Preferences → Connection.</source>
        <translation>Indiquez l’URL de votre site Atlassian dans Préférences → Connexion.</translation>
    </message>
    <message>
        <source>Clipboard doesn&apos;t contain a Jira link, Confluence link, or linkable ID.</source>
        <translation>Le presse-papiers ne contient ni lien Jira, ni lien Confluence, ni identifiant à lier.</translation>
    </message>
    <message>
        <source>The screen is locked — the link is on your clipboard.</source>
        <translation>L&apos;écran est verrouillé — le lien est dans votre presse-papiers.</translation>
    </message>
    <message>
        <source>No personal access token for %1. Add one in Preferences → Connection.</source>
        <translation>Aucun jeton d'accès personnel pour %1. Ajoutez-en un dans Préférences → Connexion.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token of %1 from the keyring. Unlock the keyring and try again.</source>
        <translation>Impossible de lire le jeton de %1 dans le trousseau. Déverrouillez le trousseau et réessayez.</translation>
    </message>
    <message>
        <source>No keyring is running, so the %1 API token can&apos;t be read. Start the desktop&apos;s keyring (GNOME Keyring or KWallet) and try again.</source>
        <translation>Aucun trousseau n'est lancé : le jeton d'API %1 ne peut pas être lu. Lancez le trousseau du bureau (GNOME Keyring ou KWallet) et réessayez.</translation>
    </message>
    <message>
        <source>The keyring didn&apos;t answer in time, so the %1 API token couldn&apos;t be read. Try again.</source>
        <translation>Le trousseau n'a pas répondu à temps : le jeton d'API %1 n'a pas pu être lu. Réessayez.</translation>
    </message>
    <message>
        <source>Links of %1 are enriched one at a time, not in a list.</source>
        <translation>Les liens de %1 sont enrichis un par un, pas en liste.</translation>
    </message>
</context>
<context>
    <name>PreferencesView</name>
    <message>
        <source>Settings sections</source>
        <translation>Sections des réglages</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>ID Links</source>
        <translation>Liens d’ID</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connexion</translation>
    </message>
</context>
<context>
    <name>ResizeGrip</name>
    <message>
        <source>Resize</source>
        <translation>Redimensionner</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Not set</source>
        <translation>Non défini</translation>
    </message>
</context>
<context>
    <name>ShellWindow</name>
    <message>
        <source>Close Window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>SiteListBox</name>
    <message>
        <source>Sites</source>
        <translation>Sites</translation>
    </message>
    <message>
        <source>Every configured site with its kind, products and token state</source>
        <translation>Chaque site configuré avec son type, ses produits et l'état de ses jetons</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Products</source>
        <translation>Produits</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Jeton</translation>
    </message>
    <message>
        <source>&amp;Kind of the selected site:</source>
        <translation>&amp;Type du site sélectionné :</translation>
    </message>
    <message>
        <source>Cloud</source>
        <translation>Cloud</translation>
    </message>
    <message>
        <source>Data Center</source>
        <translation>Data Center</translation>
    </message>
    <message>
        <source>Kind of the selected site</source>
        <translation>Type du site sélectionné</translation>
    </message>
    <message>
        <source>Jira</source>
        <translation>Jira</translation>
    </message>
    <message>
        <source>Confluence</source>
        <translation>Confluence</translation>
    </message>
    <message>
        <source>%1 personal access token of the selected site</source>
        <translation>Jeton d'accès personnel %1 du site sélectionné</translation>
    </message>
    <message>
        <source>%1 personal access token</source>
        <translation>Jeton d'accès personnel %1</translation>
    </message>
    <message>
        <source>Save and Test %1</source>
        <translation>Enregistrer et tester %1</translation>
    </message>
    <message>
        <source>Save and test the %1 token of the selected site</source>
        <translation>Enregistrer et tester le jeton %1 du site sélectionné</translation>
    </message>
    <message>
        <source>%1, Cloud, Jira and Confluence, the account&apos;s tokens</source>
        <translation>%1, Cloud, Jira et Confluence, les jetons du compte</translation>
    </message>
    <message>
        <source>Jira token stored</source>
        <translation>Jeton Jira enregistré</translation>
    </message>
    <message>
        <source>no Jira token</source>
        <translation>pas de jeton Jira</translation>
    </message>
    <message>
        <source>Confluence token stored</source>
        <translation>Jeton Confluence enregistré</translation>
    </message>
    <message>
        <source>no Confluence token</source>
        <translation>pas de jeton Confluence</translation>
    </message>
    <message>
        <source>%1, Data Center, %2, %3</source>
        <translation>%1, Data Center, %2, %3</translation>
    </message>
    <message>
        <source>Jira, Confluence</source>
        <translation>Jira, Confluence</translation>
    </message>
    <message>
        <source>Account tokens</source>
        <translation>Jetons du compte</translation>
    </message>
    <message>
        <source>None yet</source>
        <translation>Aucun pour l'instant</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Non défini</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>Test en cours…</translation>
    </message>
    <message>
        <source>The keyring did not store the token.</source>
        <translation>Le trousseau n'a pas enregistré le jeton.</translation>
    </message>
    <message>
        <source>Token removed.</source>
        <translation>Jeton supprimé.</translation>
    </message>
</context>
<context>
    <name>StatusIcon</name>
    <message>
        <source>Orvalin: %1</source>
        <translation>Orvalin : %1</translation>
    </message>
</context>
<context>
    <name>TemplateCatalog</name>
    <message>
        <source>Issue key</source>
        <translation>Clé du ticket</translation>
    </message>
    <message>
        <source>Issue type</source>
        <translation>Type de ticket</translation>
    </message>
    <message>
        <source>Issue type, UPPER</source>
        <translation>Type de ticket, MAJUSCULES</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Résumé</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Status, UPPER</source>
        <translation>État, MAJUSCULES</translation>
    </message>
    <message>
        <source>Emoji for issue type</source>
        <translation>Emoji du type de ticket</translation>
    </message>
    <message>
        <source>Commenter&apos;s first name</source>
        <translation>Prénom de l’auteur du commentaire</translation>
    </message>
    <message>
        <source>First words of the comment</source>
        <translation>Premiers mots du commentaire</translation>
    </message>
    <message>
        <source>Your comment emoji</source>
        <translation>Votre emoji de commentaire</translation>
    </message>
    <message>
        <source>Comment-only block: start</source>
        <translation>Bloc réservé aux commentaires : début</translation>
    </message>
    <message>
        <source>Comment-only block: end</source>
        <translation>Bloc réservé aux commentaires : fin</translation>
    </message>
    <message>
        <source>Italic: start</source>
        <translation>Italique : début</translation>
    </message>
    <message>
        <source>Italic: end</source>
        <translation>Italique : fin</translation>
    </message>
    <message>
        <source>Bold: start</source>
        <translation>Gras : début</translation>
    </message>
    <message>
        <source>Bold: end</source>
        <translation>Gras : fin</translation>
    </message>
    <message>
        <source>Page title</source>
        <translation>Titre de la page</translation>
    </message>
    <message>
        <source>Space key (e.g. ENG)</source>
        <translation>Clé de l’espace (par ex. ENG)</translation>
    </message>
    <message>
        <source>Page or Blog</source>
        <translation>Page ou Blog</translation>
    </message>
    <message>
        <source>Page id</source>
        <translation>ID de la page</translation>
    </message>
</context>
<context>
    <name>TemplateTab</name>
    <message>
        <source>Display format</source>
        <translation>Format d’affichage</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Restore the default template.</source>
        <translation>Rétablit le modèle par défaut.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Fetch</source>
        <translation>Récupérer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Fetching…</source>
        <translation>Récupération…</translation>
    </message>
    <message>
        <source>Set your Atlassian email first.</source>
        <translation>Indiquez d’abord votre e-mail Atlassian.</translation>
    </message>
</context>
<context>
    <name>UpdateController</name>
    <message>
        <source>Orvalin %1 is available</source>
        <translation>Orvalin %1 est disponible</translation>
    </message>
    <message>
        <source>You have version %1. The release page tells what is new and how to install it.</source>
        <translation>Vous avez la version %1. La page de la version explique les nouveautés et comment l’installer.</translation>
    </message>
    <message>
        <source>Open Release Page</source>
        <translation>Ouvrir la page de la version</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Orvalin is up to date</source>
        <translation>Orvalin est à jour</translation>
    </message>
    <message>
        <source>Version %1 is the newest version.</source>
        <translation>La version %1 est la plus récente.</translation>
    </message>
    <message>
        <source>No update feed is configured</source>
        <translation>Aucun flux de mises à jour n’est configuré</translation>
    </message>
    <message>
        <source>&lt;p&gt;Orvalin looks for new versions in a release feed. Set &lt;code&gt;updateFeedURL&lt;/code&gt; to the feed&apos;s address in this file; the user guide describes the feed.&lt;/p&gt;&lt;p style=&quot;white-space:pre&quot;&gt;&lt;code&gt;~/.config/Orvalin/Orvalin.conf&lt;/code&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;Orvalin cherche les nouvelles versions dans un flux de versions. Indiquez l’adresse du flux dans &lt;code&gt;updateFeedURL&lt;/code&gt; dans ce fichier ; le guide décrit le flux.&lt;/p&gt;&lt;p style=&quot;white-space:pre&quot;&gt;&lt;code&gt;~/.config/Orvalin/Orvalin.conf&lt;/code&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Couldn&apos;t check for updates</source>
        <translation>Impossible de rechercher des mises à jour</translation>
    </message>
</context>
</TS>
