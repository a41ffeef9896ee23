<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AccessibilityAlert</name>
    <message>
        <source>Another program holds the keyboard</source>
        <translation>Otro programa tiene el teclado</translation>
    </message>
    <message>
        <source>The link is on your clipboard, but Orvalin did not type the paste: the screen is locked, or a password prompt, a screen locker or an open menu of another program holds the keyboard.

Unlock the screen or close that prompt or menu, then paste the link yourself with Ctrl+V.</source>
        <translation>El enlace está en su portapapeles, pero Orvalin no lo ha pegado: la pantalla está bloqueada, o una petición de contraseña, un bloqueo de pantalla o un menú abierto de otro programa tiene el teclado.

Desbloquee la pantalla o cierre esa petición o ese menú y pegue el enlace usted mismo con Ctrl+V.</translation>
    </message>
    <message>
        <source>The X server does not let Orvalin type</source>
        <translation>El servidor X no deja escribir a Orvalin</translation>
    </message>
    <message>
        <source>Orvalin types the paste shortcut through the X server&apos;s XTEST extension, and this X server does not offer it. Your clipboard is unchanged.

X servers offer XTEST unless started without it: a remote-desktop or kiosk server may leave it out (check with &quot;xdpyinfo | grep XTEST&quot;). Enable it in the server&apos;s settings, or use Enrich Clipboard Only and paste the link yourself with Ctrl+V.</source>
        <translation>Orvalin teclea el atajo de pegado mediante la extensión XTEST del servidor X, y este servidor X no la ofrece. Su portapapeles no ha cambiado.

Los servidores X ofrecen XTEST salvo que se inicien sin ella: un servidor de escritorio remoto o de quiosco puede omitirla (compruébelo con «xdpyinfo | grep XTEST»). Actívela en los ajustes del servidor, o use «Solo enriquecer el portapapeles» y pegue el enlace usted mismo con Ctrl+V.</translation>
    </message>
    <message>
        <source>Orvalin cannot type into this window</source>
        <translation>Orvalin no puede escribir en esta ventana</translation>
    </message>
    <message>
        <source>The link is on your clipboard, but this Wayland desktop gives Orvalin no way to type into the window that has the focus.

On GNOME and KDE Plasma, allow Orvalin to control the keyboard when the desktop&apos;s Remote Desktop prompt asks (quit and start Orvalin again to be asked again). On sway and other wlroots desktops the compositor must offer the virtual keyboard protocol. Windows running through XWayland are always reached. Meanwhile, paste the link yourself with Ctrl+V.</source>
        <translation>El enlace está en su portapapeles, pero este escritorio Wayland no da a Orvalin ninguna forma de escribir en la ventana que tiene el foco.

En GNOME y KDE Plasma, permita a Orvalin controlar el teclado cuando lo pregunte el aviso de escritorio remoto (salga de Orvalin y vuelva a iniciarlo para que se lo pregunte de nuevo). En sway y otros escritorios wlroots, el compositor debe ofrecer el protocolo de teclado virtual. Las ventanas que funcionan con XWayland siempre se alcanzan. Mientras tanto, pegue el enlace usted mismo con Ctrl+V.</translation>
    </message>
    <message>
        <source>Details: %1</source>
        <translation>Detalles: %1</translation>
    </message>
    <message>
        <source>Open the User Guide</source>
        <translation>Abrir la guía</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>AccountTab</name>
    <message>
        <source>Set a base URL above to enable ID links.</source>
        <translation>Indique arriba una URL base para activar los enlaces de ID.</translation>
    </message>
    <message>
        <source>Base URL</source>
        <translation>URL base</translation>
    </message>
    <message>
        <source>Copy a 24-character hex id (e.g. a MongoDB ObjectId), hit your hotkey, and it pastes a link to this URL + the id — no API call or token needed. A trailing slash is added automatically. Leave blank to turn ID links off.</source>
        <translation>Copie un identificador hexadecimal de 24 caracteres (por ejemplo, un ObjectId de MongoDB), pulse su atajo y se pegará un enlace a esta URL más el identificador, sin llamada a la API ni token. La barra final se añade automáticamente. Déjelo vacío para desactivar los enlaces de ID.</translation>
    </message>
    <message>
        <source>ID links</source>
        <translation>Enlaces de ID</translation>
    </message>
    <message>
        <source>ID link paste format</source>
        <translation>Formato de pegado de enlaces de ID</translation>
    </message>
    <message>
        <source>ID links have their own format (Jira/Confluence keep the General setting). URL Only pastes just the address — ideal for a browser bar. The others show the id as the link text.</source>
        <translation>Los enlaces de ID tienen su propio formato (Jira y Confluence mantienen el ajuste general). «Solo URL» pega solo la dirección, ideal para la barra del navegador. Los demás muestran el identificador como texto del enlace.</translation>
    </message>
    <message>
        <source>Pastes as:</source>
        <translation>Se pega como:</translation>
    </message>
    <message>
        <source>Paste format</source>
        <translation>Formato de pegado</translation>
    </message>
    <message>
        <source>Link:</source>
        <translation>Enlace:</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Enrich Clipboard Only</source>
        <translation>Solo enriquecer el portapapeles</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Recientes</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Preferencias…</translation>
    </message>
    <message>
        <source>View Logs…</source>
        <translation>Ver registro…</translation>
    </message>
    <message>
        <source>About Orvalin</source>
        <translation>Acerca de Orvalin</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Set your Atlassian email + scoped API token in Preferences.</source>
        <translation>Indique en Preferencias su correo de Atlassian y un token de API con ámbitos.</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Vaciar recientes</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Orvalin Logs</source>
        <translation>Registro de Orvalin</translation>
    </message>
    <message>
        <source>Orvalin for Jira</source>
        <translation>Orvalin para Jira</translation>
    </message>
    <message>
        <source>Version %1

Turn copied Jira URLs into rich hyperlinks.

Hotkey: %2</source>
        <translation>Versión %1

Convierte las URL de Jira copiadas en hipervínculos enriquecidos.

Atajo: %2</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Settings can&apos;t be saved to %1 (%2). They apply until Orvalin quits and are saved as soon as the file can be written.</source>
        <translation>Los ajustes no se pueden guardar en %1 (%2). Se aplican hasta que Orvalin se cierre y se guardarán en cuanto se pueda escribir el archivo.</translation>
    </message>
</context>
<context>
    <name>AutocompleteList</name>
    <message>
        <source>Template fields</source>
        <translation>Campos de la plantilla</translation>
    </message>
</context>
<context>
    <name>ChipButton</name>
    <message>
        <source>Insert </source>
        <translation>Insertar </translation>
    </message>
</context>
<context>
    <name>ConfluenceTab</name>
    <message>
        <source>Try a real page:</source>
        <translation>Página real:</translation>
    </message>
    <message>
        <source>Paste a page URL</source>
        <translation>Pegue la URL de una página</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Confluence API token from the keyring. Unlock the keyring and try again.</source>
        <translation>No se pudo leer el token de API de Confluence del depósito de claves. Desbloquéelo e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Set your Confluence API token first (Connection tab).</source>
        <translation>Indique primero su token de API de Confluence (pestaña Conexión).</translation>
    </message>
    <message>
        <source>Paste a Confluence page URL (or a numeric page id).</source>
        <translation>Pegue la URL de una página de Confluence (o un ID de página numérico).</translation>
    </message>
    <message>
        <source>Couldn&apos;t fetch that page.</source>
        <translation>No se pudo obtener esa página.</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Página %1</translation>
    </message>
    <message>
        <source>Sample page</source>
        <translation>Página de ejemplo</translation>
    </message>
    <message>
        <source>Type `{` or click a chip to insert a field. `{space}` and `{type}` are read from the page URL; `{title}` is fetched. Use `&lt;i&gt;…&lt;/i&gt;` / `&lt;b&gt;…&lt;/b&gt;` for italic / bold.</source>
        <translation>Escriba `{` o haga clic en una etiqueta para insertar un campo. `{space}` y `{type}` se leen de la URL de la página; `{title}` se obtiene. Use `&lt;i&gt;…&lt;/i&gt;` / `&lt;b&gt;…&lt;/b&gt;` para cursiva / negrita.</translation>
    </message>
</context>
<context>
    <name>ConnectionResultLine</name>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Correcto</translation>
    </message>
</context>
<context>
    <name>ConnectionTab</name>
    <message>
        <source>How to get a scoped %1 API token:</source>
        <translation>Cómo obtener un token de API de %1 con ámbitos:</translation>
    </message>
    <message>
        <source>• Go to </source>
        <translation>• Vaya a </translation>
    </message>
    <message>
        <source> → Security → API tokens</source>
        <translation> → Seguridad → Tokens de API</translation>
    </message>
    <message>
        <source>• Click &quot;Create API token with scopes&quot; (not the plain button)</source>
        <translation>• Haga clic en «Create API token with scopes» (no en el botón simple)</translation>
    </message>
    <message>
        <source>• Pick app: %1, then your site</source>
        <translation>• Elija la aplicación %1 y luego su sitio</translation>
    </message>
    <message>
        <source>• Scope: read:jira-work (add read:me to also show your name in Test Connection)</source>
        <translation>• Ámbito: read:jira-work (añada read:me para que Probar conexión muestre también su nombre)</translation>
    </message>
    <message>
        <source>• Set a 90-day expiry</source>
        <translation>• Fije una caducidad de 90 días</translation>
    </message>
    <message>
        <source>• Copy the token, paste it here, click Save Token</source>
        <translation>• Copie el token, péguelo aquí y haga clic en Guardar token</translation>
    </message>
    <message>
        <source>(Atlassian tokens are single-product, so this is separate from Jira&apos;s.)</source>
        <translation>(Los tokens de Atlassian sirven para un solo producto, así que este es distinto del de Jira).</translation>
    </message>
    <message>
        <source>Token saved today.</source>
        <translation>Token guardado hoy.</translation>
    </message>
    <message>
        <source>Token saved 1 day ago.</source>
        <translation>Token guardado hace 1 día.</translation>
    </message>
    <message numerus="yes">
        <source>Token saved %n days ago.</source>
        <translation>
            <numerusform>Token guardado hace %n día.</numerusform>
            <numerusform>Token guardado hace %n días.</numerusform>
        </translation>
    </message>
    <message>
        <source> — consider rotating.</source>
        <translation> — conviene renovarlo.</translation>
    </message>
    <message>
        <source>Base URL</source>
        <translation>URL base</translation>
    </message>
    <message>
        <source>Other Sites</source>
        <translation>Otros sitios</translation>
    </message>
    <message>
        <source>Other sites</source>
        <translation>Otros sitios</translation>
    </message>
    <message>
        <source>One per line. Links of these sites are enriched too, with the same e-mail and tokens.</source>
        <translation>Uno por línea. Los enlaces de estos sitios también se enriquecen, con el mismo correo y los mismos tokens.</translation>
    </message>
    <message>
        <source>Atlassian Email</source>
        <translation>Correo de Atlassian</translation>
    </message>
    <message>
        <source>Create or manage API tokens at </source>
        <translation>Cree o gestione tokens de API en </translation>
    </message>
    <message>
        <source>Opens the Atlassian API tokens page in your browser.</source>
        <translation>Abre la página de tokens de API de Atlassian en su navegador.</translation>
    </message>
    <message>
        <source>Confluence (optional)</source>
        <translation>Confluence (opcional)</translation>
    </message>
    <message>
        <source>API Token</source>
        <translation>Token de API</translation>
    </message>
    <message>
        <source>Paste your scoped %1 token here</source>
        <translation>Pegue aquí su token de %1 con ámbitos</translation>
    </message>
    <message>
        <source> API token</source>
        <translation> (token de API)</translation>
    </message>
    <message>
        <source>Scoped token with the read:jira-work scope. Hover the field for instructions.</source>
        <translation>Token con el ámbito read:jira-work. Pase el puntero por el campo para ver las instrucciones.</translation>
    </message>
    <message>
        <source>Save Token</source>
        <translation>Guardar token</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Probar conexión</translation>
    </message>
    <message>
        <source>Save %1 token</source>
        <translation>Guardar el token de %1</translation>
    </message>
    <message>
        <source>Test %1 connection</source>
        <translation>Probar la conexión con %1</translation>
    </message>
    <message>
        <source>• Scopes: read:page:confluence and read:space:confluence (short links and view-action links name the space only by its id)</source>
        <translation>• Ámbitos: read:page:confluence y read:space:confluence (los enlaces cortos y los enlaces viewpage.action solo indican el espacio por su id)</translation>
    </message>
    <message>
        <source>A separate scoped token with the read:page:confluence and read:space:confluence scopes. Leave blank to skip Confluence links. Hover the field for instructions.</source>
        <translation>Un token aparte con los ámbitos read:page:confluence y read:space:confluence. Déjelo vacío para omitir los enlaces de Confluence. Pase el puntero sobre el campo para ver las instrucciones.</translation>
    </message>
</context>
<context>
    <name>DataCenterCheck</name>
    <message>
        <source>Enter the site&apos;s address, e.g. https://jira.example.com.</source>
        <translation>Escriba la dirección del sitio, p. ej., https://jira.example.com.</translation>
    </message>
    <message>
        <source>No personal access token for %1. Create one in your %2 profile.</source>
        <translation>No hay token de acceso personal para %1. Cree uno en su perfil de %2.</translation>
    </message>
    <message>
        <source>%1 did not answer in time. Check the address and your network, then try again.</source>
        <translation>%1 no respondió a tiempo. Compruebe la dirección y su red e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Token rejected by %1. Create a personal access token in your %2 profile.</source>
        <translation>%1 rechazó el token. Cree un token de acceso personal en su perfil de %2.</translation>
    </message>
    <message>
        <source>Connected to %1 (%2) as %3.</source>
        <translation>Conectado a %1 (%2) como %3.</translation>
    </message>
</context>
<context>
    <name>DataCenterClient</name>
    <message>
        <source>Page not found on %1.</source>
        <translation>No se encontró la página en %1.</translation>
    </message>
    <message>
        <source>Token rejected by %1 (HTTP 401). Create a personal access token in your %2 profile.</source>
        <translation>%1 rechazó el token (HTTP 401). Cree un token de acceso personal en su perfil de %2.</translation>
    </message>
    <message>
        <source>Access denied by %1 (HTTP 403). Ask your %2 administrator for access, or create a personal access token with it in your %2 profile.</source>
        <translation>%1 denegó el acceso (HTTP 403). Pida acceso a su administrador de %2 o cree un token de acceso personal que lo tenga en su perfil de %2.</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted. Install your company&apos;s certificate authority on the system, then try again.</source>
        <translation>El certificado de %1 no es de confianza. Instale la autoridad de certificación de su empresa en el sistema e inténtelo de nuevo.</translation>
    </message>
</context>
<context>
    <name>EmojiPicker</name>
    <message>
        <source>Emoji picker</source>
        <translation>Selector de emojis</translation>
    </message>
    <message>
        <source>Search by name</source>
        <translation>Buscar por nombre</translation>
    </message>
    <message>
        <source>Search emoji</source>
        <translation>Buscar emoji</translation>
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
        <translation>Selector de emojis</translation>
    </message>
    <message>
        <source>Open the emoji picker. Ctrl+. also works when the field is focused.</source>
        <translation>Abre el selector de emojis. Ctrl+. también funciona cuando el campo tiene el foco.</translation>
    </message>
    <message>
        <source>Type emojis</source>
        <translation>Emojis por tipo</translation>
    </message>
    <message>
        <source>Maps Jira issue types → emoji for the `{type-emoji}` placeholder. Case-insensitive. The Comment row feeds `{comment-emoji}`.</source>
        <translation>Asigna un emoji a cada tipo de incidencia de Jira para el marcador `{type-emoji}`. No distingue mayúsculas. La fila Comentario alimenta `{comment-emoji}`.</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Comentario</translation>
    </message>
    <message>
        <source>Comment emoji</source>
        <translation>Emoji de comentario</translation>
    </message>
    <message>
        <source>Add type</source>
        <translation>Añadir tipo</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>Valores predeterminados</translation>
    </message>
    <message>
        <source>Restore the default Bug / Story / Task / Epic / Sub-task mapping.</source>
        <translation>Restaura la asignación predeterminada de Bug / Story / Task / Epic / Sub-task.</translation>
    </message>
    <message>
        <source>Issue type (e.g., Bug)</source>
        <translation>Tipo de incidencia (p. ej., Bug)</translation>
    </message>
    <message>
        <source>Issue type</source>
        <translation>Tipo de incidencia</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>Emoji</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Remove this mapping.</source>
        <translation>Quita esta asignación.</translation>
    </message>
</context>
<context>
    <name>GeneralTab</name>
    <message>
        <source>Reset to %1 (the default hotkey).</source>
        <translation>Volver a %1 (el atajo predeterminado).</translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation>Pulse las teclas…</translation>
    </message>
    <message>
        <source>Click, then press the key combination you want to use.</source>
        <translation>Haga clic y pulse la combinación de teclas que quiera usar.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Reset shortcut</source>
        <translation>Restablecer el atajo</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Atajo</translation>
    </message>
    <message>
        <source>Click, then press a key combination. Useful when your laptop and external keyboard have different modifier layouts.</source>
        <translation>Haga clic y pulse una combinación de teclas. Útil cuando el portátil y el teclado externo colocan los modificadores de forma distinta.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vaciar</translation>
    </message>
    <message>
        <source>Remove the alternate shortcut.</source>
        <translation>Quita el atajo alternativo.</translation>
    </message>
    <message>
        <source>Clear alternate shortcut</source>
        <translation>Quitar el atajo alternativo</translation>
    </message>
    <message>
        <source>Alternate</source>
        <translation>Alternativo</translation>
    </message>
    <message>
        <source>Both shortcuts fire the same Enrich action. Pick combos that nothing else on your desktop uses — global hotkeys are exclusive.</source>
        <translation>Ambos atajos lanzan la misma acción. Elija combinaciones que nada más use en su escritorio: un atajo global pertenece a un solo programa.</translation>
    </message>
    <message>
        <source>This desktop gives programs no global hotkeys: in its keyboard settings, bind your shortcut to the command </source>
        <translation>Este escritorio no da atajos globales a los programas: en sus ajustes de teclado, asigne su atajo a la orden </translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Atajo</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Iniciar al entrar en la sesión</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Paste format</source>
        <translation>Formato de pegado</translation>
    </message>
    <message>
        <source>Rich Link works in Slack/Mail. Markdown for GitHub/Notion. Plain for terminals. Applies to both Jira and Confluence links, and to a copied list of them: one link per line.</source>
        <translation>El enlace enriquecido funciona en Slack y el correo; Markdown, en GitHub y Notion; el texto plano, en terminales. Se aplica a los enlaces de Jira y de Confluence, y a una lista copiada de ellos: un enlace por línea.</translation>
    </message>
    <message>
        <source>Restore original clipboard after paste</source>
        <translation>Restaurar después el portapapeles</translation>
    </message>
    <message>
        <source>The hotkey behaves like paste-special: about half a second after the enriched link lands, whatever you&apos;d copied comes back — so a plain Ctrl+V later pastes the original, not the formatted link. Applies to ID links too. Enrich Clipboard Only always keeps the enriched link. The tray menu&apos;s Recent pastes one of your last ten links again, without a fetch.</source>
        <translation>El atajo funciona como un pegado especial: medio segundo después de pegar el enlace enriquecido vuelve lo que había copiado, así que un Ctrl+V normal pega después el original y no el enlace con formato. También vale para los enlaces de ID. «Solo enriquecer el portapapeles» conserva siempre el enlace enriquecido. Recientes, en el menú de la bandeja, vuelve a pegar uno de sus diez últimos enlaces sin volver a obtenerlo.</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>Shortcut </source>
        <translation>Atajo </translation>
    </message>
    <message>
        <source>Alternate shortcut </source>
        <translation>Atajo alternativo </translation>
    </message>
    <message>
        <source>Example:</source>
        <translation>Ejemplo:</translation>
    </message>
    <message>
        <source>Fetch titles as soon as a link is copied</source>
        <translation>Obtener los títulos en cuanto se copia un enlace</translation>
    </message>
    <message>
        <source>The title is fetched while you switch windows, so the hotkey pastes it at once; off, Orvalin reads the clipboard only when you press it.</source>
        <translation>El título se obtiene mientras cambia de ventana, así que el atajo lo pega al instante; desactivado, Orvalin solo lee el portapapeles cuando lo pulsa.</translation>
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
        <translation>Enriquecer &amp;&amp; pegar (%1)</translation>
    </message>
    <message>
        <source>Enrich &amp;&amp; Paste</source>
        <translation>Enriquecer &amp;&amp; pegar</translation>
    </message>
</context>
<context>
    <name>IniDefaultsStore</name>
    <message>
        <source>its folder %1 cannot be made</source>
        <translation>no se puede crear su carpeta %1</translation>
    </message>
    <message>
        <source>the file cannot be written: %1</source>
        <translation>no se puede escribir el archivo: %1</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>el disco está lleno</translation>
    </message>
    <message>
        <source>its folder %1 cannot be written: %2</source>
        <translation>no se puede escribir en su carpeta %1: %2</translation>
    </message>
    <message>
        <source>the disk is full: %1</source>
        <translation>el disco está lleno: %1</translation>
    </message>
    <message>
        <source>the file could not be saved</source>
        <translation>no se pudo guardar el archivo</translation>
    </message>
</context>
<context>
    <name>JiraTab</name>
    <message>
        <source>Comment link</source>
        <translation>Enlace a comentario</translation>
    </message>
    <message>
        <source>Issue link</source>
        <translation>Enlace a incidencia</translation>
    </message>
    <message>
        <source>Sample type</source>
        <translation>Tipo de ejemplo</translation>
    </message>
    <message>
        <source>Try a real ticket:</source>
        <translation>Incidencia real:</translation>
    </message>
    <message>
        <source>Sample ticket</source>
        <translation>Incidencia de ejemplo</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Jira API token from the keyring. Unlock the keyring and try again.</source>
        <translation>No se pudo leer el token de API de Jira del depósito de claves. Desbloquéelo e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Set your API token first.</source>
        <translation>Indique primero su token de API.</translation>
    </message>
    <message>
        <source>Failed to fetch </source>
        <translation>No se pudo obtener: </translation>
    </message>
    <message>
        <source>Type `{` or click a chip to insert a field. Wrap comment-only parts in `&lt;c&gt;…&lt;/c&gt;` so they vanish on non-comment links, and `&lt;i&gt;…&lt;/i&gt;` / `&lt;b&gt;…&lt;/b&gt;` for italic / bold.</source>
        <translation>Escriba `{` o haga clic en una etiqueta para insertar un campo. Rodee con `&lt;c&gt;…&lt;/c&gt;` lo que solo vale para comentarios, para que desaparezca en los demás enlaces, y con `&lt;i&gt;…&lt;/i&gt;` / `&lt;b&gt;…&lt;/b&gt;` para cursiva / negrita.</translation>
    </message>
</context>
<context>
    <name>LogView</name>
    <message>
        <source>Activity Log</source>
        <translation>Registro de actividad</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>Copiar todo</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vaciar</translation>
    </message>
    <message>
        <source>No activity yet. Trigger the hotkey or click Test Connection to see entries here.</source>
        <translation>Aún no hay actividad. Pulse el atajo o haga clic en Probar conexión para ver entradas aquí.</translation>
    </message>
    <message>
        <source>Activity log</source>
        <translation>Registro de actividad</translation>
    </message>
    <message>
        <source>Tokens are never logged. Safe to share when reporting a bug.</source>
        <translation>Los tokens nunca se registran. Puede compartirlo sin riesgo al informar de un error.</translation>
    </message>
    <message>
        <source>Copied ✓</source>
        <translation>Copiado ✓</translation>
    </message>
    <message>
        <source>%1 entries (last %2 kept)</source>
        <translation>%1 entradas (se conservan las últimas %2)</translation>
    </message>
</context>
<context>
    <name>Pipeline</name>
    <message>
        <source>Jira API token not set. Open Preferences.</source>
        <translation>No hay token de API de Jira. Abra Preferencias.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Jira API token from the keyring. Unlock the keyring and try again.</source>
        <translation>No se pudo leer el token de API de Jira del depósito de claves. Desbloquéelo e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Confluence API token not set. Add one in Preferences → Connection.</source>
        <translation>No hay token de API de Confluence. Añada uno en Preferencias → Conexión.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Confluence API token from the keyring. Unlock the keyring and try again.</source>
        <translation>No se pudo leer el token de API de Confluence del depósito de claves. Desbloquéelo e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Email not set. Open Preferences.</source>
        <translation>No hay correo definido. Abra Preferencias.</translation>
    </message>
    <message>
        <source>Clipboard: </source>
        <translation>Portapapeles: </translation>
    </message>
    <message>
        <source>Couldn&apos;t paste on this desktop — the link is on your clipboard; paste it with Ctrl+V.</source>
        <translation>No se pudo pegar en este escritorio: el enlace está en su portapapeles; péguelo con Ctrl+V.</translation>
    </message>
    <message>
        <source>Clipboard updated but paste failed: </source>
        <translation>Portapapeles actualizado, pero no se pudo pegar: </translation>
    </message>
    <message>
        <source>Couldn&apos;t put the link on the clipboard: %1.</source>
        <translation>No se pudo poner el enlace en el portapapeles: %1.</translation>
    </message>
    <message>
        <source>Failed to fetch </source>
        <translation>No se pudo obtener: </translation>
    </message>
    <message>
        <source>Failed to fetch Confluence page </source>
        <translation>No se pudo obtener la página de Confluence </translation>
    </message>
    <message>
        <source>Couldn&apos;t fetch any of the %1 links: %2</source>
        <translation>No se pudo obtener ninguno de los %1 enlaces: %2</translation>
    </message>
    <message>
        <source>%1 %2 links; %3 couldn&apos;t be fetched: %4</source>
        <translation>%2 enlaces %1; no se pudieron obtener %3: %4</translation>
    </message>
    <message>
        <source>Pasted</source>
        <translation>pegados</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>copiados</translation>
    </message>
    <message>
        <source>Clipboard is empty or not text.</source>
        <translation>El portapapeles está vacío o no contiene texto.</translation>
    </message>
    <message>
        <source>Set your Atlassian site URL in Preferences → Connection.</source>
        <translation>Indique la URL de su sitio de Atlassian en Preferencias → Conexión.</translation>
    </message>
    <message>
        <source>Clipboard doesn&apos;t contain a Jira link, Confluence link, or linkable ID.</source>
        <translation>El portapapeles no contiene un enlace de Jira, un enlace de Confluence ni un ID enlazable.</translation>
    </message>
    <message>
        <source>The screen is locked — the link is on your clipboard.</source>
        <translation>La pantalla está bloqueada: el enlace está en su portapapeles.</translation>
    </message>
    <message>
        <source>No personal access token for %1. Add one in Preferences → Connection.</source>
        <translation>No hay token de acceso personal para %1. Añada uno en Preferencias → Conexión.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token of %1 from the keyring. Unlock the keyring and try again.</source>
        <translation>No se pudo leer el token de %1 del depósito de claves. Desbloquéelo e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>No keyring is running, so the %1 API token can&apos;t be read. Start the desktop&apos;s keyring (GNOME Keyring or KWallet) and try again.</source>
        <translation>No hay ningún depósito de claves en marcha, así que no se puede leer el token de API de %1. Inicie el depósito de claves del escritorio (GNOME Keyring o KWallet) e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The keyring didn&apos;t answer in time, so the %1 API token couldn&apos;t be read. Try again.</source>
        <translation>El depósito de claves no respondió a tiempo, así que no se pudo leer el token de API de %1. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Links of %1 are enriched one at a time, not in a list.</source>
        <translation>Los enlaces de %1 se enriquecen de uno en uno, no en una lista.</translation>
    </message>
</context>
<context>
    <name>PreferencesView</name>
    <message>
        <source>Settings sections</source>
        <translation>Secciones de los ajustes</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>ID Links</source>
        <translation>Enlaces de ID</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Conexión</translation>
    </message>
</context>
<context>
    <name>ResizeGrip</name>
    <message>
        <source>Resize</source>
        <translation>Cambiar tamaño</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Not set</source>
        <translation>Sin definir</translation>
    </message>
</context>
<context>
    <name>ShellWindow</name>
    <message>
        <source>Close Window</source>
        <translation>Cerrar ventana</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>SiteListBox</name>
    <message>
        <source>Sites</source>
        <translation>Sitios</translation>
    </message>
    <message>
        <source>Every configured site with its kind, products and token state</source>
        <translation>Cada sitio configurado con su tipo, sus productos y el estado de sus tokens</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Products</source>
        <translation>Productos</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>&amp;Kind of the selected site:</source>
        <translation>&amp;Tipo del sitio seleccionado:</translation>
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
        <translation>Tipo del sitio seleccionado</translation>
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
        <translation>Token de acceso personal de %1 del sitio seleccionado</translation>
    </message>
    <message>
        <source>%1 personal access token</source>
        <translation>Token de acceso personal de %1</translation>
    </message>
    <message>
        <source>Save and Test %1</source>
        <translation>Guardar y probar %1</translation>
    </message>
    <message>
        <source>Save and test the %1 token of the selected site</source>
        <translation>Guardar y probar el token de %1 del sitio seleccionado</translation>
    </message>
    <message>
        <source>%1, Cloud, Jira and Confluence, the account&apos;s tokens</source>
        <translation>%1, Cloud, Jira y Confluence, los tokens de la cuenta</translation>
    </message>
    <message>
        <source>Jira token stored</source>
        <translation>Token de Jira guardado</translation>
    </message>
    <message>
        <source>no Jira token</source>
        <translation>sin token de Jira</translation>
    </message>
    <message>
        <source>Confluence token stored</source>
        <translation>Token de Confluence guardado</translation>
    </message>
    <message>
        <source>no Confluence token</source>
        <translation>sin token de Confluence</translation>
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
        <translation>Tokens de la cuenta</translation>
    </message>
    <message>
        <source>None yet</source>
        <translation>Ninguno todavía</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Sin definir</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Guardado</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>Probando…</translation>
    </message>
    <message>
        <source>The keyring did not store the token.</source>
        <translation>El depósito de claves no guardó el token.</translation>
    </message>
    <message>
        <source>Token removed.</source>
        <translation>Token eliminado.</translation>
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
        <translation>Clave de la incidencia</translation>
    </message>
    <message>
        <source>Issue type</source>
        <translation>Tipo de incidencia</translation>
    </message>
    <message>
        <source>Issue type, UPPER</source>
        <translation>Tipo de incidencia, MAYÚSCULAS</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Status, UPPER</source>
        <translation>Estado, MAYÚSCULAS</translation>
    </message>
    <message>
        <source>Emoji for issue type</source>
        <translation>Emoji del tipo de incidencia</translation>
    </message>
    <message>
        <source>Commenter&apos;s first name</source>
        <translation>Nombre de quien comenta</translation>
    </message>
    <message>
        <source>First words of the comment</source>
        <translation>Primeras palabras del comentario</translation>
    </message>
    <message>
        <source>Your comment emoji</source>
        <translation>Su emoji de comentario</translation>
    </message>
    <message>
        <source>Comment-only block: start</source>
        <translation>Bloque solo para comentarios: inicio</translation>
    </message>
    <message>
        <source>Comment-only block: end</source>
        <translation>Bloque solo para comentarios: fin</translation>
    </message>
    <message>
        <source>Italic: start</source>
        <translation>Cursiva: inicio</translation>
    </message>
    <message>
        <source>Italic: end</source>
        <translation>Cursiva: fin</translation>
    </message>
    <message>
        <source>Bold: start</source>
        <translation>Negrita: inicio</translation>
    </message>
    <message>
        <source>Bold: end</source>
        <translation>Negrita: fin</translation>
    </message>
    <message>
        <source>Page title</source>
        <translation>Título de la página</translation>
    </message>
    <message>
        <source>Space key (e.g. ENG)</source>
        <translation>Clave del espacio (p. ej., ENG)</translation>
    </message>
    <message>
        <source>Page or Blog</source>
        <translation>Page o Blog</translation>
    </message>
    <message>
        <source>Page id</source>
        <translation>ID de la página</translation>
    </message>
</context>
<context>
    <name>TemplateTab</name>
    <message>
        <source>Display format</source>
        <translation>Formato de visualización</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Restore the default template.</source>
        <translation>Restaura la plantilla predeterminada.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Fetch</source>
        <translation>Obtener</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vaciar</translation>
    </message>
    <message>
        <source>Fetching…</source>
        <translation>Obteniendo…</translation>
    </message>
    <message>
        <source>Set your Atlassian email first.</source>
        <translation>Indique primero su correo de Atlassian.</translation>
    </message>
</context>
<context>
    <name>UpdateController</name>
    <message>
        <source>Orvalin %1 is available</source>
        <translation>Orvalin %1 está disponible</translation>
    </message>
    <message>
        <source>You have version %1. The release page tells what is new and how to install it.</source>
        <translation>Tiene la versión %1. La página de la versión explica las novedades y cómo instalarla.</translation>
    </message>
    <message>
        <source>Open Release Page</source>
        <translation>Abrir la página de la versión</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>Orvalin is up to date</source>
        <translation>Orvalin está al día</translation>
    </message>
    <message>
        <source>Version %1 is the newest version.</source>
        <translation>La versión %1 es la más reciente.</translation>
    </message>
    <message>
        <source>No update feed is configured</source>
        <translation>No hay ninguna fuente de actualizaciones configurada</translation>
    </message>
    <message>
        <source>&lt;p&gt;Orvalin looks for new versions in a release feed. Set &lt;code&gt;updateFeedURL&lt;/code&gt; to the feed&apos;s address in this file; the user guide describes the feed.&lt;/p&gt;&lt;p style=&quot;white-space:pre&quot;&gt;&lt;code&gt;~/.config/Orvalin/Orvalin.conf&lt;/code&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;Orvalin busca versiones nuevas en una fuente de versiones. Indique la dirección de la fuente en &lt;code&gt;updateFeedURL&lt;/code&gt; en este archivo; la guía describe la fuente.&lt;/p&gt;&lt;p style=&quot;white-space:pre&quot;&gt;&lt;code&gt;~/.config/Orvalin/Orvalin.conf&lt;/code&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Couldn&apos;t check for updates</source>
        <translation>No se pudo buscar actualizaciones</translation>
    </message>
</context>
</TS>
