<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AccessibilityAlert</name>
    <message>
        <source>Another program holds the keyboard</source>
        <translation>Ein anderes Programm belegt die Tastatur</translation>
    </message>
    <message>
        <source>The link is on your clipboard, but Orvalin did not type the paste: the screen is locked, or a password prompt, a screen locker or an open menu of another program holds the keyboard.

Unlock the screen or close that prompt or menu, then paste the link yourself with Ctrl+V.</source>
        <translation>Der Link liegt in Ihrer Zwischenablage, aber Orvalin hat nicht eingefügt: Der Bildschirm ist gesperrt, oder eine Passwortabfrage, eine Bildschirmsperre oder ein offenes Menü eines anderen Programms belegt die Tastatur.

Entsperren Sie den Bildschirm oder schließen Sie die Abfrage bzw. das Menü und fügen Sie den Link dann selbst mit Strg+V ein.</translation>
    </message>
    <message>
        <source>The X server does not let Orvalin type</source>
        <translation>Der X-Server lässt Orvalin nicht tippen</translation>
    </message>
    <message>
        <source>Orvalin types the paste shortcut through the X server&apos;s XTEST extension, and this X server does not offer it. Your clipboard is unchanged.

X servers offer XTEST unless started without it: a remote-desktop or kiosk server may leave it out (check with &quot;xdpyinfo | grep XTEST&quot;). Enable it in the server&apos;s settings, or use Enrich Clipboard Only and paste the link yourself with Ctrl+V.</source>
        <translation>Orvalin tippt das Einfügekürzel über die XTEST-Erweiterung des X-Servers, und dieser X-Server bietet sie nicht an. Ihre Zwischenablage ist unverändert.

X-Server bieten XTEST an, sofern sie nicht ohne gestartet werden: Fernzugriffs- oder Kiosk-Server lassen es mitunter weg (prüfen mit „xdpyinfo | grep XTEST“). Schalten Sie es in den Einstellungen des Servers ein, oder verwenden Sie „Nur Zwischenablage anreichern“ und fügen Sie den Link selbst mit Strg+V ein.</translation>
    </message>
    <message>
        <source>Orvalin cannot type into this window</source>
        <translation>Orvalin kann in dieses Fenster nicht tippen</translation>
    </message>
    <message>
        <source>The link is on your clipboard, but this Wayland desktop gives Orvalin no way to type into the window that has the focus.

On GNOME and KDE Plasma, allow Orvalin to control the keyboard when the desktop&apos;s Remote Desktop prompt asks (quit and start Orvalin again to be asked again). On sway and other wlroots desktops the compositor must offer the virtual keyboard protocol. Windows running through XWayland are always reached. Meanwhile, paste the link yourself with Ctrl+V.</source>
        <translation>Der Link liegt in Ihrer Zwischenablage, aber dieser Wayland-Desktop gibt Orvalin keinen Weg, in das Fenster mit dem Fokus zu tippen.

Erlauben Sie Orvalin unter GNOME und KDE Plasma die Steuerung der Tastatur, wenn die Fernsteuerungs-Abfrage des Desktops danach fragt (beenden und starten Sie Orvalin neu, um erneut gefragt zu werden). Unter sway und anderen wlroots-Desktops muss der Compositor das Protokoll für virtuelle Tastaturen anbieten. Fenster, die über XWayland laufen, werden immer erreicht. Fügen Sie den Link bis dahin selbst mit Strg+V ein.</translation>
    </message>
    <message>
        <source>Details: %1</source>
        <translation>Details: %1</translation>
    </message>
    <message>
        <source>Open the User Guide</source>
        <translation>Handbuch öffnen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>AccountTab</name>
    <message>
        <source>Set a base URL above to enable ID links.</source>
        <translation>Legen Sie oben eine Basis-URL fest, um ID-Links einzuschalten.</translation>
    </message>
    <message>
        <source>Base URL</source>
        <translation>Basis-URL</translation>
    </message>
    <message>
        <source>Copy a 24-character hex id (e.g. a MongoDB ObjectId), hit your hotkey, and it pastes a link to this URL + the id — no API call or token needed. A trailing slash is added automatically. Leave blank to turn ID links off.</source>
        <translation>Kopieren Sie eine 24-stellige Hex-ID (z. B. eine MongoDB-ObjectId) und drücken Sie Ihr Tastenkürzel: Eingefügt wird ein Link auf diese URL plus die ID – ohne API-Aufruf und ohne Token. Ein abschließender Schrägstrich wird automatisch ergänzt. Leer lassen, um ID-Links abzuschalten.</translation>
    </message>
    <message>
        <source>ID links</source>
        <translation>ID-Links</translation>
    </message>
    <message>
        <source>ID link paste format</source>
        <translation>Einfügeformat für ID-Links</translation>
    </message>
    <message>
        <source>ID links have their own format (Jira/Confluence keep the General setting). URL Only pastes just the address — ideal for a browser bar. The others show the id as the link text.</source>
        <translation>ID-Links haben ein eigenes Format (Jira und Confluence behalten die allgemeine Einstellung). „Nur URL“ fügt nur die Adresse ein – ideal für die Adresszeile des Browsers. Die anderen zeigen die ID als Linktext.</translation>
    </message>
    <message>
        <source>Pastes as:</source>
        <translation>Wird eingefügt als:</translation>
    </message>
    <message>
        <source>Paste format</source>
        <translation>Einfügeformat</translation>
    </message>
    <message>
        <source>Link:</source>
        <translation>Link:</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Enrich Clipboard Only</source>
        <translation>Nur Zwischenablage anreichern</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Zuletzt verwendet</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>View Logs…</source>
        <translation>Protokoll anzeigen …</translation>
    </message>
    <message>
        <source>About Orvalin</source>
        <translation>Über Orvalin</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Aktualisierungen suchen …</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Set your Atlassian email + scoped API token in Preferences.</source>
        <translation>Legen Sie in den Einstellungen Ihre Atlassian-E-Mail und einen API-Token mit Bereichen fest.</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Zuletzt verwendete leeren</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Orvalin Logs</source>
        <translation>Orvalin-Protokoll</translation>
    </message>
    <message>
        <source>Orvalin for Jira</source>
        <translation>Orvalin für Jira</translation>
    </message>
    <message>
        <source>Version %1

Turn copied Jira URLs into rich hyperlinks.

Hotkey: %2</source>
        <translation>Version %1

Macht aus kopierten Jira-URLs formatierte Hyperlinks.

Tastenkürzel: %2</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Settings can&apos;t be saved to %1 (%2). They apply until Orvalin quits and are saved as soon as the file can be written.</source>
        <translation>Die Einstellungen können nicht in %1 gespeichert werden (%2). Sie gelten, bis Orvalin beendet wird, und werden gespeichert, sobald die Datei beschreibbar ist.</translation>
    </message>
</context>
<context>
    <name>AutocompleteList</name>
    <message>
        <source>Template fields</source>
        <translation>Vorlagenfelder</translation>
    </message>
</context>
<context>
    <name>ChipButton</name>
    <message>
        <source>Insert </source>
        <translation>Einfügen: </translation>
    </message>
</context>
<context>
    <name>ConfluenceTab</name>
    <message>
        <source>Try a real page:</source>
        <translation>Echte Seite:</translation>
    </message>
    <message>
        <source>Paste a page URL</source>
        <translation>Seiten-URL einfügen</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Confluence API token from the keyring. Unlock the keyring and try again.</source>
        <translation>Der Confluence-API-Token konnte nicht aus dem Schlüsselbund gelesen werden. Entsperren Sie den Schlüsselbund und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Set your Confluence API token first (Connection tab).</source>
        <translation>Legen Sie zuerst Ihren Confluence-API-Token fest (Reiter „Verbindung“).</translation>
    </message>
    <message>
        <source>Paste a Confluence page URL (or a numeric page id).</source>
        <translation>Fügen Sie die URL einer Confluence-Seite ein (oder eine numerische Seiten-ID).</translation>
    </message>
    <message>
        <source>Couldn&apos;t fetch that page.</source>
        <translation>Diese Seite konnte nicht abgerufen werden.</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source>Sample page</source>
        <translation>Beispielseite</translation>
    </message>
    <message>
        <source>Type `{` or click a chip to insert a field. `{space}` and `{type}` are read from the page URL; `{title}` is fetched. Use `&lt;i&gt;…&lt;/i&gt;` / `&lt;b&gt;…&lt;/b&gt;` for italic / bold.</source>
        <translation>Tippen Sie `{` oder klicken Sie auf einen Chip, um ein Feld einzufügen. `{space}` und `{type}` stammen aus der Seiten-URL, `{title}` wird abgerufen. `&lt;i&gt;…&lt;/i&gt;` / `&lt;b&gt;…&lt;/b&gt;` für kursiv / fett.</translation>
    </message>
</context>
<context>
    <name>ConnectionResultLine</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Erfolg</translation>
    </message>
</context>
<context>
    <name>ConnectionTab</name>
    <message>
        <source>How to get a scoped %1 API token:</source>
        <translation>So erhalten Sie einen %1-API-Token mit Bereichen:</translation>
    </message>
    <message>
        <source>• Go to </source>
        <translation>• Öffnen Sie </translation>
    </message>
    <message>
        <source> → Security → API tokens</source>
        <translation> → Sicherheit → API-Tokens</translation>
    </message>
    <message>
        <source>• Click &quot;Create API token with scopes&quot; (not the plain button)</source>
        <translation>• Klicken Sie auf „Create API token with scopes“ (nicht auf die einfache Schaltfläche)</translation>
    </message>
    <message>
        <source>• Pick app: %1, then your site</source>
        <translation>• Wählen Sie die App %1 und dann Ihre Site</translation>
    </message>
    <message>
        <source>• Scope: read:jira-work (add read:me to also show your name in Test Connection)</source>
        <translation>• Bereich: read:jira-work (zusätzlich read:me, damit „Verbindung testen“ Ihren Namen zeigt)</translation>
    </message>
    <message>
        <source>• Set a 90-day expiry</source>
        <translation>• Stellen Sie 90 Tage Gültigkeit ein</translation>
    </message>
    <message>
        <source>• Copy the token, paste it here, click Save Token</source>
        <translation>• Kopieren Sie den Token, fügen Sie ihn hier ein und klicken Sie auf „Token speichern“</translation>
    </message>
    <message>
        <source>(Atlassian tokens are single-product, so this is separate from Jira&apos;s.)</source>
        <translation>(Atlassian-Tokens gelten nur für ein Produkt, daher ist dieser von dem für Jira getrennt.)</translation>
    </message>
    <message>
        <source>Token saved today.</source>
        <translation>Token heute gespeichert.</translation>
    </message>
    <message>
        <source>Token saved 1 day ago.</source>
        <translation>Token vor 1 Tag gespeichert.</translation>
    </message>
    <message numerus="yes">
        <source>Token saved %n days ago.</source>
        <translation>
            <numerusform>Token vor %n Tag gespeichert.</numerusform>
            <numerusform>Token vor %n Tagen gespeichert.</numerusform>
        </translation>
    </message>
    <message>
        <source> — consider rotating.</source>
        <translation> – besser erneuern.</translation>
    </message>
    <message>
        <source>Base URL</source>
        <translation>Basis-URL</translation>
    </message>
    <message>
        <source>Other Sites</source>
        <translation>Weitere Sites</translation>
    </message>
    <message>
        <source>Other sites</source>
        <translation>Weitere Sites</translation>
    </message>
    <message>
        <source>One per line. Links of these sites are enriched too, with the same e-mail and tokens.</source>
        <translation>Eine pro Zeile. Links dieser Sites werden ebenfalls angereichert, mit derselben E-Mail und denselben Tokens.</translation>
    </message>
    <message>
        <source>Atlassian Email</source>
        <translation>Atlassian-E-Mail</translation>
    </message>
    <message>
        <source>Create or manage API tokens at </source>
        <translation>API-Tokens erstellen und verwalten unter </translation>
    </message>
    <message>
        <source>Opens the Atlassian API tokens page in your browser.</source>
        <translation>Öffnet die Seite für Atlassian-API-Tokens in Ihrem Browser.</translation>
    </message>
    <message>
        <source>Confluence (optional)</source>
        <translation>Confluence (optional)</translation>
    </message>
    <message>
        <source>API Token</source>
        <translation>API-Token</translation>
    </message>
    <message>
        <source>Paste your scoped %1 token here</source>
        <translation>Ihren %1-Token mit Bereichen hier einfügen</translation>
    </message>
    <message>
        <source> API token</source>
        <translation>-API-Token</translation>
    </message>
    <message>
        <source>Scoped token with the read:jira-work scope. Hover the field for instructions.</source>
        <translation>Token mit dem Bereich read:jira-work. Zeigen Sie auf das Feld, um eine Anleitung zu sehen.</translation>
    </message>
    <message>
        <source>Save Token</source>
        <translation>Token speichern</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Verbindung testen</translation>
    </message>
    <message>
        <source>Save %1 token</source>
        <translation>%1-Token speichern</translation>
    </message>
    <message>
        <source>Test %1 connection</source>
        <translation>%1-Verbindung testen</translation>
    </message>
    <message>
        <source>• Scopes: read:page:confluence and read:space:confluence (short links and view-action links name the space only by its id)</source>
        <translation>• Bereiche: read:page:confluence und read:space:confluence (Kurzlinks und viewpage.action-Links nennen den Bereich nur über seine ID)</translation>
    </message>
    <message>
        <source>A separate scoped token with the read:page:confluence and read:space:confluence scopes. Leave blank to skip Confluence links. Hover the field for instructions.</source>
        <translation>Ein eigener Token mit den Bereichen read:page:confluence und read:space:confluence. Leer lassen, um Confluence-Links zu überspringen. Zeigen Sie auf das Feld, um eine Anleitung zu sehen.</translation>
    </message>
</context>
<context>
    <name>DataCenterCheck</name>
    <message>
        <source>Enter the site&apos;s address, e.g. https://jira.example.com.</source>
        <translation>Geben Sie die Adresse der Site ein, z. B. https://jira.example.com.</translation>
    </message>
    <message>
        <source>No personal access token for %1. Create one in your %2 profile.</source>
        <translation>Kein persönliches Zugriffstoken für %1. Erstellen Sie eines in Ihrem %2-Profil.</translation>
    </message>
    <message>
        <source>%1 did not answer in time. Check the address and your network, then try again.</source>
        <translation>%1 hat nicht rechtzeitig geantwortet. Prüfen Sie die Adresse und Ihr Netzwerk und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Token rejected by %1. Create a personal access token in your %2 profile.</source>
        <translation>Token von %1 abgelehnt. Erstellen Sie ein persönliches Zugriffstoken in Ihrem %2-Profil.</translation>
    </message>
    <message>
        <source>Connected to %1 (%2) as %3.</source>
        <translation>Verbunden mit %1 (%2) als %3.</translation>
    </message>
</context>
<context>
    <name>DataCenterClient</name>
    <message>
        <source>Page not found on %1.</source>
        <translation>Seite auf %1 nicht gefunden.</translation>
    </message>
    <message>
        <source>Token rejected by %1 (HTTP 401). Create a personal access token in your %2 profile.</source>
        <translation>Token von %1 abgelehnt (HTTP 401). Erstellen Sie ein persönliches Zugriffstoken in Ihrem %2-Profil.</translation>
    </message>
    <message>
        <source>Access denied by %1 (HTTP 403). Ask your %2 administrator for access, or create a personal access token with it in your %2 profile.</source>
        <translation>Zugriff von %1 verweigert (HTTP 403). Bitten Sie Ihre %2-Administration um Zugriff oder erstellen Sie ein persönliches Zugriffstoken damit in Ihrem %2-Profil.</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted. Install your company&apos;s certificate authority on the system, then try again.</source>
        <translation>Dem Zertifikat von %1 wird nicht vertraut. Installieren Sie die Zertifizierungsstelle Ihres Unternehmens im System und versuchen Sie es dann erneut.</translation>
    </message>
</context>
<context>
    <name>EmojiPicker</name>
    <message>
        <source>Emoji picker</source>
        <translation>Emoji-Auswahl</translation>
    </message>
    <message>
        <source>Search by name</source>
        <translation>Nach Namen suchen</translation>
    </message>
    <message>
        <source>Search emoji</source>
        <translation>Emoji suchen</translation>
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
        <translation>Emoji-Auswahl</translation>
    </message>
    <message>
        <source>Open the emoji picker. Ctrl+. also works when the field is focused.</source>
        <translation>Öffnet die Emoji-Auswahl. Strg+. geht auch, wenn das Feld den Fokus hat.</translation>
    </message>
    <message>
        <source>Type emojis</source>
        <translation>Typ-Emojis</translation>
    </message>
    <message>
        <source>Maps Jira issue types → emoji for the `{type-emoji}` placeholder. Case-insensitive. The Comment row feeds `{comment-emoji}`.</source>
        <translation>Ordnet Jira-Vorgangstypen ein Emoji für den Platzhalter `{type-emoji}` zu. Groß- und Kleinschreibung egal. Die Zeile „Kommentar“ liefert `{comment-emoji}`.</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Comment emoji</source>
        <translation>Kommentar-Emoji</translation>
    </message>
    <message>
        <source>Add type</source>
        <translation>Typ hinzufügen</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>Standard wiederherstellen</translation>
    </message>
    <message>
        <source>Restore the default Bug / Story / Task / Epic / Sub-task mapping.</source>
        <translation>Stellt die Standardzuordnung für Bug / Story / Task / Epic / Sub-task wieder her.</translation>
    </message>
    <message>
        <source>Issue type (e.g., Bug)</source>
        <translation>Vorgangstyp (z. B. Bug)</translation>
    </message>
    <message>
        <source>Issue type</source>
        <translation>Vorgangstyp</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>Emoji</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove this mapping.</source>
        <translation>Entfernt diese Zuordnung.</translation>
    </message>
</context>
<context>
    <name>GeneralTab</name>
    <message>
        <source>Reset to %1 (the default hotkey).</source>
        <translation>Auf %1 zurücksetzen (das Standard-Tastenkürzel).</translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation>Tasten drücken …</translation>
    </message>
    <message>
        <source>Click, then press the key combination you want to use.</source>
        <translation>Klicken und dann die gewünschte Tastenkombination drücken.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Reset shortcut</source>
        <translation>Tastenkürzel zurücksetzen</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Click, then press a key combination. Useful when your laptop and external keyboard have different modifier layouts.</source>
        <translation>Klicken und dann eine Tastenkombination drücken. Nützlich, wenn Laptop und externe Tastatur die Sondertasten unterschiedlich anordnen.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Remove the alternate shortcut.</source>
        <translation>Entfernt das alternative Tastenkürzel.</translation>
    </message>
    <message>
        <source>Clear alternate shortcut</source>
        <translation>Alternatives Tastenkürzel entfernen</translation>
    </message>
    <message>
        <source>Alternate</source>
        <translation>Alternativ</translation>
    </message>
    <message>
        <source>Both shortcuts fire the same Enrich action. Pick combos that nothing else on your desktop uses — global hotkeys are exclusive.</source>
        <translation>Beide Tastenkürzel lösen dieselbe Aktion aus. Wählen Sie Kombinationen, die auf Ihrem Desktop nichts anderes verwendet – globale Tastenkürzel gehören immer nur einem Programm.</translation>
    </message>
    <message>
        <source>This desktop gives programs no global hotkeys: in its keyboard settings, bind your shortcut to the command </source>
        <translation>Dieser Desktop gibt Programmen keine globalen Tastenkürzel: Legen Sie in seinen Tastatureinstellungen Ihr Tastenkürzel auf den Befehl </translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Paste format</source>
        <translation>Einfügeformat</translation>
    </message>
    <message>
        <source>Rich Link works in Slack/Mail. Markdown for GitHub/Notion. Plain for terminals. Applies to both Jira and Confluence links, and to a copied list of them: one link per line.</source>
        <translation>Rich Link funktioniert in Slack und E-Mail, Markdown in GitHub und Notion, reiner Text in Terminals. Gilt für Jira- und Confluence-Links und für eine kopierte Liste davon: ein Link pro Zeile.</translation>
    </message>
    <message>
        <source>Restore original clipboard after paste</source>
        <translation>Zwischenablage danach wiederherstellen</translation>
    </message>
    <message>
        <source>The hotkey behaves like paste-special: about half a second after the enriched link lands, whatever you&apos;d copied comes back — so a plain Ctrl+V later pastes the original, not the formatted link. Applies to ID links too. Enrich Clipboard Only always keeps the enriched link. The tray menu&apos;s Recent pastes one of your last ten links again, without a fetch.</source>
        <translation>Das Tastenkürzel verhält sich wie „Inhalte einfügen“: Etwa eine halbe Sekunde nach dem angereicherten Link kommt zurück, was Sie kopiert hatten – ein einfaches Strg+V fügt danach das Original ein, nicht den formatierten Link. Gilt auch für ID-Links. „Nur Zwischenablage anreichern“ behält den angereicherten Link immer. „Zuletzt verwendet“ im Leistenmenü fügt einen Ihrer letzten zehn Links erneut ein, ohne Abruf.</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Shortcut </source>
        <translation>Tastenkürzel </translation>
    </message>
    <message>
        <source>Alternate shortcut </source>
        <translation>Alternatives Tastenkürzel </translation>
    </message>
    <message>
        <source>Example:</source>
        <translation>Beispiel:</translation>
    </message>
    <message>
        <source>Fetch titles as soon as a link is copied</source>
        <translation>Titel abrufen, sobald ein Link kopiert wird</translation>
    </message>
    <message>
        <source>The title is fetched while you switch windows, so the hotkey pastes it at once; off, Orvalin reads the clipboard only when you press it.</source>
        <translation>Der Titel wird abgerufen, während Sie das Fenster wechseln, sodass das Tastenkürzel ihn sofort einfügt; ausgeschaltet liest Orvalin die Zwischenablage erst, wenn Sie es drücken.</translation>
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
        <translation>Anreichern &amp;&amp; einfügen (%1)</translation>
    </message>
    <message>
        <source>Enrich &amp;&amp; Paste</source>
        <translation>Anreichern &amp;&amp; einfügen</translation>
    </message>
</context>
<context>
    <name>IniDefaultsStore</name>
    <message>
        <source>its folder %1 cannot be made</source>
        <translation>sein Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the file cannot be written: %1</source>
        <translation>die Datei kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>its folder %1 cannot be written: %2</source>
        <translation>in seinen Ordner %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the disk is full: %1</source>
        <translation>der Datenträger ist voll: %1</translation>
    </message>
    <message>
        <source>the file could not be saved</source>
        <translation>die Datei konnte nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>JiraTab</name>
    <message>
        <source>Comment link</source>
        <translation>Kommentar-Link</translation>
    </message>
    <message>
        <source>Issue link</source>
        <translation>Vorgangs-Link</translation>
    </message>
    <message>
        <source>Sample type</source>
        <translation>Beispieltyp</translation>
    </message>
    <message>
        <source>Try a real ticket:</source>
        <translation>Echter Vorgang:</translation>
    </message>
    <message>
        <source>Sample ticket</source>
        <translation>Beispielvorgang</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Jira API token from the keyring. Unlock the keyring and try again.</source>
        <translation>Der Jira-API-Token konnte nicht aus dem Schlüsselbund gelesen werden. Entsperren Sie den Schlüsselbund und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Set your API token first.</source>
        <translation>Legen Sie zuerst Ihren API-Token fest.</translation>
    </message>
    <message>
        <source>Failed to fetch </source>
        <translation>Abruf fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Type `{` or click a chip to insert a field. Wrap comment-only parts in `&lt;c&gt;…&lt;/c&gt;` so they vanish on non-comment links, and `&lt;i&gt;…&lt;/i&gt;` / `&lt;b&gt;…&lt;/b&gt;` for italic / bold.</source>
        <translation>Tippen Sie `{` oder klicken Sie auf einen Chip, um ein Feld einzufügen. Teile nur für Kommentare in `&lt;c&gt;…&lt;/c&gt;` setzen, damit sie bei anderen Links entfallen; `&lt;i&gt;…&lt;/i&gt;` / `&lt;b&gt;…&lt;/b&gt;` für kursiv / fett.</translation>
    </message>
</context>
<context>
    <name>LogView</name>
    <message>
        <source>Activity Log</source>
        <translation>Aktivitätsprotokoll</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>Alles kopieren</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>No activity yet. Trigger the hotkey or click Test Connection to see entries here.</source>
        <translation>Noch keine Aktivität. Drücken Sie das Tastenkürzel oder klicken Sie auf „Verbindung testen“, um hier Einträge zu sehen.</translation>
    </message>
    <message>
        <source>Activity log</source>
        <translation>Aktivitätsprotokoll</translation>
    </message>
    <message>
        <source>Tokens are never logged. Safe to share when reporting a bug.</source>
        <translation>Tokens werden nie protokolliert. Kann bei einer Fehlermeldung bedenkenlos weitergegeben werden.</translation>
    </message>
    <message>
        <source>Copied ✓</source>
        <translation>Kopiert ✓</translation>
    </message>
    <message>
        <source>%1 entries (last %2 kept)</source>
        <translation>%1 Einträge (die letzten %2 werden behalten)</translation>
    </message>
</context>
<context>
    <name>Pipeline</name>
    <message>
        <source>Jira API token not set. Open Preferences.</source>
        <translation>Kein Jira-API-Token festgelegt. Öffnen Sie die Einstellungen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Jira API token from the keyring. Unlock the keyring and try again.</source>
        <translation>Der Jira-API-Token konnte nicht aus dem Schlüsselbund gelesen werden. Entsperren Sie den Schlüsselbund und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Confluence API token not set. Add one in Preferences → Connection.</source>
        <translation>Kein Confluence-API-Token festgelegt. Fügen Sie einen unter Einstellungen → Verbindung hinzu.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Confluence API token from the keyring. Unlock the keyring and try again.</source>
        <translation>Der Confluence-API-Token konnte nicht aus dem Schlüsselbund gelesen werden. Entsperren Sie den Schlüsselbund und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Email not set. Open Preferences.</source>
        <translation>Keine E-Mail festgelegt. Öffnen Sie die Einstellungen.</translation>
    </message>
    <message>
        <source>Clipboard: </source>
        <translation>Zwischenablage: </translation>
    </message>
    <message>
        <source>Couldn&apos;t paste on this desktop — the link is on your clipboard; paste it with Ctrl+V.</source>
        <translation>Einfügen ist auf diesem Desktop nicht möglich – der Link liegt in Ihrer Zwischenablage; fügen Sie ihn mit Strg+V ein.</translation>
    </message>
    <message>
        <source>Clipboard updated but paste failed: </source>
        <translation>Zwischenablage aktualisiert, aber Einfügen fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Couldn&apos;t put the link on the clipboard: %1.</source>
        <translation>Der Link konnte nicht in die Zwischenablage gelegt werden: %1.</translation>
    </message>
    <message>
        <source>Failed to fetch </source>
        <translation>Abruf fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Failed to fetch Confluence page </source>
        <translation>Abruf der Confluence-Seite fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Couldn&apos;t fetch any of the %1 links: %2</source>
        <translation>Keiner der %1 Links konnte abgerufen werden: %2</translation>
    </message>
    <message>
        <source>%1 %2 links; %3 couldn&apos;t be fetched: %4</source>
        <translation>%2 Links %1; %3 konnten nicht abgerufen werden: %4</translation>
    </message>
    <message>
        <source>Pasted</source>
        <translation>eingefügt</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>kopiert</translation>
    </message>
    <message>
        <source>Clipboard is empty or not text.</source>
        <translation>Die Zwischenablage ist leer oder enthält keinen Text.</translation>
    </message>
    <message>
        <source>Set your Atlassian site URL in Preferences → Connection.</source>
        <translation>Legen Sie die URL Ihrer Atlassian-Site unter Einstellungen → Verbindung fest.</translation>
    </message>
    <message>
        <source>Clipboard doesn&apos;t contain a Jira link, Confluence link, or linkable ID.</source>
        <translation>Die Zwischenablage enthält weder einen Jira- noch einen Confluence-Link noch eine verlinkbare ID.</translation>
    </message>
    <message>
        <source>The screen is locked — the link is on your clipboard.</source>
        <translation>Der Bildschirm ist gesperrt – der Link liegt in Ihrer Zwischenablage.</translation>
    </message>
    <message>
        <source>No personal access token for %1. Add one in Preferences → Connection.</source>
        <translation>Kein persönliches Zugriffstoken für %1. Fügen Sie eines unter Einstellungen → Verbindung hinzu.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token of %1 from the keyring. Unlock the keyring and try again.</source>
        <translation>Das Token von %1 konnte nicht aus dem Schlüsselbund gelesen werden. Entsperren Sie den Schlüsselbund und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>No keyring is running, so the %1 API token can&apos;t be read. Start the desktop&apos;s keyring (GNOME Keyring or KWallet) and try again.</source>
        <translation>Es läuft kein Schlüsselbund, daher kann der %1-API-Token nicht gelesen werden. Starten Sie den Schlüsselbund des Desktops (GNOME Keyring oder KWallet) und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The keyring didn&apos;t answer in time, so the %1 API token couldn&apos;t be read. Try again.</source>
        <translation>Der Schlüsselbund hat nicht rechtzeitig geantwortet, daher konnte der %1-API-Token nicht gelesen werden. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Links of %1 are enriched one at a time, not in a list.</source>
        <translation>Links von %1 werden einzeln angereichert, nicht in einer Liste.</translation>
    </message>
</context>
<context>
    <name>PreferencesView</name>
    <message>
        <source>Settings sections</source>
        <translation>Bereiche der Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>ID Links</source>
        <translation>ID-Links</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
</context>
<context>
    <name>ResizeGrip</name>
    <message>
        <source>Resize</source>
        <translation>Größe ändern</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Not set</source>
        <translation>Nicht festgelegt</translation>
    </message>
</context>
<context>
    <name>ShellWindow</name>
    <message>
        <source>Close Window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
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
        <translation>Jede eingerichtete Site mit Art, Produkten und Token-Status</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Products</source>
        <translation>Produkte</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>&amp;Kind of the selected site:</source>
        <translation>&amp;Art der ausgewählten Site:</translation>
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
        <translation>Art der ausgewählten Site</translation>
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
        <translation>Persönliches %1-Zugriffstoken der ausgewählten Site</translation>
    </message>
    <message>
        <source>%1 personal access token</source>
        <translation>Persönliches %1-Zugriffstoken</translation>
    </message>
    <message>
        <source>Save and Test %1</source>
        <translation>%1 speichern und testen</translation>
    </message>
    <message>
        <source>Save and test the %1 token of the selected site</source>
        <translation>Das %1-Token der ausgewählten Site speichern und testen</translation>
    </message>
    <message>
        <source>%1, Cloud, Jira and Confluence, the account&apos;s tokens</source>
        <translation>%1, Cloud, Jira und Confluence, die Tokens des Kontos</translation>
    </message>
    <message>
        <source>Jira token stored</source>
        <translation>Jira-Token gespeichert</translation>
    </message>
    <message>
        <source>no Jira token</source>
        <translation>kein Jira-Token</translation>
    </message>
    <message>
        <source>Confluence token stored</source>
        <translation>Confluence-Token gespeichert</translation>
    </message>
    <message>
        <source>no Confluence token</source>
        <translation>kein Confluence-Token</translation>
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
        <translation>Tokens des Kontos</translation>
    </message>
    <message>
        <source>None yet</source>
        <translation>Noch keine</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Nicht festgelegt</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>Wird getestet …</translation>
    </message>
    <message>
        <source>The keyring did not store the token.</source>
        <translation>Der Schlüsselbund hat das Token nicht gespeichert.</translation>
    </message>
    <message>
        <source>Token removed.</source>
        <translation>Token entfernt.</translation>
    </message>
</context>
<context>
    <name>StatusIcon</name>
    <message>
        <source>Orvalin: %1</source>
        <translation>Orvalin: %1</translation>
    </message>
</context>
<context>
    <name>TemplateCatalog</name>
    <message>
        <source>Issue key</source>
        <translation>Vorgangsschlüssel</translation>
    </message>
    <message>
        <source>Issue type</source>
        <translation>Vorgangstyp</translation>
    </message>
    <message>
        <source>Issue type, UPPER</source>
        <translation>Vorgangstyp, GROSS</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Status, UPPER</source>
        <translation>Status, GROSS</translation>
    </message>
    <message>
        <source>Emoji for issue type</source>
        <translation>Emoji für den Vorgangstyp</translation>
    </message>
    <message>
        <source>Commenter&apos;s first name</source>
        <translation>Vorname des Kommentierenden</translation>
    </message>
    <message>
        <source>First words of the comment</source>
        <translation>Erste Wörter des Kommentars</translation>
    </message>
    <message>
        <source>Your comment emoji</source>
        <translation>Ihr Kommentar-Emoji</translation>
    </message>
    <message>
        <source>Comment-only block: start</source>
        <translation>Nur bei Kommentaren: Anfang</translation>
    </message>
    <message>
        <source>Comment-only block: end</source>
        <translation>Nur bei Kommentaren: Ende</translation>
    </message>
    <message>
        <source>Italic: start</source>
        <translation>Kursiv: Anfang</translation>
    </message>
    <message>
        <source>Italic: end</source>
        <translation>Kursiv: Ende</translation>
    </message>
    <message>
        <source>Bold: start</source>
        <translation>Fett: Anfang</translation>
    </message>
    <message>
        <source>Bold: end</source>
        <translation>Fett: Ende</translation>
    </message>
    <message>
        <source>Page title</source>
        <translation>Seitentitel</translation>
    </message>
    <message>
        <source>Space key (e.g. ENG)</source>
        <translation>Bereichsschlüssel (z. B. ENG)</translation>
    </message>
    <message>
        <source>Page or Blog</source>
        <translation>Page oder Blog</translation>
    </message>
    <message>
        <source>Page id</source>
        <translation>Seiten-ID</translation>
    </message>
</context>
<context>
    <name>TemplateTab</name>
    <message>
        <source>Display format</source>
        <translation>Anzeigeformat</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Restore the default template.</source>
        <translation>Stellt die Standardvorlage wieder her.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Fetch</source>
        <translation>Abrufen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Fetching…</source>
        <translation>Wird abgerufen …</translation>
    </message>
    <message>
        <source>Set your Atlassian email first.</source>
        <translation>Legen Sie zuerst Ihre Atlassian-E-Mail fest.</translation>
    </message>
</context>
<context>
    <name>UpdateController</name>
    <message>
        <source>Orvalin %1 is available</source>
        <translation>Orvalin %1 ist verfügbar</translation>
    </message>
    <message>
        <source>You have version %1. The release page tells what is new and how to install it.</source>
        <translation>Sie haben Version %1. Die Release-Seite beschreibt, was neu ist und wie Sie es installieren.</translation>
    </message>
    <message>
        <source>Open Release Page</source>
        <translation>Release-Seite öffnen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Orvalin is up to date</source>
        <translation>Orvalin ist aktuell</translation>
    </message>
    <message>
        <source>Version %1 is the newest version.</source>
        <translation>Version %1 ist die neueste Version.</translation>
    </message>
    <message>
        <source>No update feed is configured</source>
        <translation>Kein Update-Feed eingerichtet</translation>
    </message>
    <message>
        <source>&lt;p&gt;Orvalin looks for new versions in a release feed. Set &lt;code&gt;updateFeedURL&lt;/code&gt; to the feed&apos;s address in this file; the user guide describes the feed.&lt;/p&gt;&lt;p style=&quot;white-space:pre&quot;&gt;&lt;code&gt;~/.config/Orvalin/Orvalin.conf&lt;/code&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;Orvalin sucht neue Versionen in einem Release-Feed. Tragen Sie in dieser Datei die Adresse des Feeds als &lt;code&gt;updateFeedURL&lt;/code&gt; ein; das Handbuch beschreibt den Feed.&lt;/p&gt;&lt;p style=&quot;white-space:pre&quot;&gt;&lt;code&gt;~/.config/Orvalin/Orvalin.conf&lt;/code&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Couldn&apos;t check for updates</source>
        <translation>Suche nach Aktualisierungen fehlgeschlagen</translation>
    </message>
</context>
</TS>
