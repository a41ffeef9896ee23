// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/GeneralTab.h"

#include "core/HotkeyFormat.h"
#include "core/PasteFormat.h"
#include "core/Settings.h"
#include "enrichment/Clipboard.h"
#include "enrichment/StyleMarkers.h"
#include "preferences/ExampleLabel.h"
#include "preferences/FieldStyles.h"
#include "preferences/HotkeyRecorder.h"
#include "preferences/JiraPreviewState.h"
#include "preferences/PreferencesContext.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString pressKeysTitle = QStringLiteral("Press keys\u2026");

QPushButton* button(const QString& objectName, const QString& text, const QString& toolTip, QWidget* parent)
{
    auto* b = FieldStyles::button(objectName, text, parent);
    b->setToolTip(toolTip);
    return b;
}

// An on/off switch: a check box (so it is checkable for the keyboard and for screen readers) whose
// indicator the window style draws as a track and knob.
QCheckBox* makeSwitch(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(objectName);
    box->setFont(FieldStyles::uiFont(FieldStyles::labelScale));
    return box;
}
} // namespace

GeneralTab::GeneralTab(const PreferencesContext& context, JiraPreviewState& preview, QWidget* parent)
    : QWidget(parent), m_settings(context.settings), m_host(context.host), m_loginItem(context.loginItem),
      m_preview(preview), m_primaryRecorder(new HotkeyRecorder(this)), m_secondaryRecorder(new HotkeyRecorder(this))
{
    if (LoginItemAccess* loginItem = m_loginItem)
        m_launchAtLogin = loginItem->isEnabled();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(FieldStyles::generalSpacing);
    layout->addWidget(buildHotkeySection(context.desktopBindingCommand, context.hotkeyRoute));
    layout->addWidget(buildStartupSection());
    layout->addWidget(buildOutputSection());

    Settings& settings = m_settings;
    for (auto signal : {&Settings::hotkeyChanged, &Settings::hotkey2Changed})
        connect(&settings, signal, this, &GeneralTab::refreshHotkeyButtons);
    for (auto signal : {&Settings::pasteFormatChanged, &Settings::displayTemplateChanged, &Settings::baseURLChanged,
                        &Settings::typeEmojiMappingsChanged, &Settings::commentEmojiChanged})
        connect(&settings, signal, this, &GeneralTab::refreshExample);
    connect(&settings, &Settings::restoreClipboardAfterPasteChanged, this,
            [this] { m_restoreSwitch->setChecked(m_settings.restoreClipboardAfterPaste()); });

    // Recording: each recorder hands its capture back here, and the button titles follow the flags.
    connect(m_primaryRecorder, &HotkeyRecorder::captured, this, [this](KeyCombo combo) {
        m_settings.setHotkey(combo);
        m_host.reinstallHotkey();
    });
    connect(m_secondaryRecorder, &HotkeyRecorder::captured, this, [this](KeyCombo combo) {
        m_settings.setHotkey2(combo);
        m_host.reinstallHotkey();
    });
    for (HotkeyRecorder* recorder : {m_primaryRecorder, m_secondaryRecorder}) {
        connect(recorder, &HotkeyRecorder::activeChanged, this, &GeneralTab::refreshHotkeyButtons);
        // Recorders listen only while this tab is on screen.
        recorder->setAttached(false);
    }

    // The example mirrors the Jira preview, sample or fetched ticket.
    connect(&m_preview, &JiraPreviewState::changed, this, &GeneralTab::refreshExample);
    refreshHotkeyButtons();
    refreshExample();
}

QWidget* GeneralTab::buildHotkeySection(const QString& desktopBindingCommand, const QString& hotkeyRoute)
{
    auto* rows = new QVBoxLayout;
    rows->setSpacing(FieldStyles::sectionSpacing);

    // A shortcut's row: its label, the button that records (and shows) it, and the one that resets or clears it.
    auto addRow = [this, rows](const QString& label, QPushButton* recorder, QPushButton* action) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        QLabel* title = FieldStyles::fieldLabel(label, this);
        title->setMinimumWidth(76);
        row->addWidget(title);
        recorder->setMinimumWidth(120);
        row->addWidget(recorder);
        row->addWidget(action);
        row->addStretch(1);
        rows->addLayout(row);
    };

    m_primaryButton = button(QStringLiteral("primaryHotkeyButton"), QString(),
                             QStringLiteral("Click, then press the key combination you want to use."), this);
    m_primaryButton->setDefault(true);
    auto* reset = button(QStringLiteral("resetHotkeyButton"), QStringLiteral("Reset"),
                         QStringLiteral("Reset to \u2303\u2325\u2318V (the default hotkey)."), this);
    reset->setAccessibleName(QStringLiteral("Reset shortcut"));
    addRow(QStringLiteral("Shortcut"), m_primaryButton, reset);

    m_secondaryButton =
        button(QStringLiteral("secondaryHotkeyButton"), QString(),
               QStringLiteral("Click, then press a key combination. Useful when your laptop and external keyboard "
                              "have different modifier layouts."),
               this);
    m_clearButton = button(QStringLiteral("clearHotkeyButton"), QStringLiteral("Clear"),
                           QStringLiteral("Remove the alternate shortcut."), this);
    m_clearButton->setAccessibleName(QStringLiteral("Clear alternate shortcut"));
    addRow(QStringLiteral("Alternate"), m_secondaryButton, m_clearButton);

    rows->addWidget(FieldStyles::caption(
        QStringLiteral("Both shortcuts fire the same Enrich action. Pick combos that nothing else on your desktop "
                       "uses \u2014 global hotkeys are exclusive."),
        this));
    if (!desktopBindingCommand.isEmpty()) {
        auto* binding = FieldStyles::caption(
            QStringLiteral("This desktop gives programs no global hotkeys: in its keyboard settings, bind your "
                           "shortcut to the command ") +
                desktopBindingCommand + QLatin1Char('.'),
            this);
        binding->setObjectName(QStringLiteral("desktopBindingLabel"));
        binding->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rows->addWidget(binding);
    } else if (!hotkeyRoute.isEmpty()) {
        auto* route = FieldStyles::caption(hotkeyRoute, this);
        route->setObjectName(QStringLiteral("hotkeyRouteLabel"));
        rows->addWidget(route);
    }

    // Only one recording at a time; a second click on the same button cancels.
    auto toggles = [this](QPushButton* button, HotkeyRecorder* recorder, HotkeyRecorder* other) {
        connect(button, &QPushButton::clicked, this, [recorder, other] {
            other->setActive(false);
            recorder->setActive(!recorder->isActive());
        });
    };
    toggles(m_primaryButton, m_primaryRecorder, m_secondaryRecorder);
    toggles(m_secondaryButton, m_secondaryRecorder, m_primaryRecorder);
    connect(reset, &QPushButton::clicked, this, [this] {
        m_settings.setHotkey(Settings::defaultHotkey);
        m_host.reinstallHotkey();
        m_primaryRecorder->setActive(false);
    });
    connect(m_clearButton, &QPushButton::clicked, this, [this] {
        m_settings.setHotkey2({});
        m_host.reinstallHotkey();
        m_secondaryRecorder->setActive(false);
    });
    return FieldStyles::section(QStringLiteral("Hotkey"), rows, this);
}

QWidget* GeneralTab::buildStartupSection()
{
    m_launchSwitch = makeSwitch(QStringLiteral("launchAtLoginSwitch"), QStringLiteral("Launch at login"), this);
    m_launchSwitch->setChecked(m_launchAtLogin);
    connect(m_launchSwitch, &QCheckBox::toggled, this, &GeneralTab::setLaunchAtLogin);
    auto* layout = new QHBoxLayout;
    layout->addWidget(m_launchSwitch);
    layout->addStretch(1);
    return FieldStyles::section(QStringLiteral("Startup"), layout, this);
}

QWidget* GeneralTab::buildOutputSection()
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(FieldStyles::groupSpacing);
    layout->addWidget(FieldStyles::fieldLabel(QStringLiteral("Paste format"), this));

    layout->addWidget(FieldStyles::formatPicker(QStringLiteral("pasteFormatSegmentedControl"),
                                                QStringLiteral("Paste format"), PasteFormats::linkFormats(), m_settings,
                                                &Settings::pasteFormat, &Settings::setPasteFormat,
                                                &Settings::pasteFormatChanged, this),
                      0, Qt::AlignLeft);

    layout->addWidget(FieldStyles::caption(
        QStringLiteral("Rich Link works in Slack/Mail. Markdown for GitHub/Notion. Plain for terminals. Applies to "
                       "both Jira and Confluence links, and to a copied list of them: one link per line."),
        this));

    m_example = new ExampleLabel(this);
    m_example->setObjectName(QStringLiteral("pasteFormatExampleLabel"));
    layout->addLayout(FieldStyles::exampleRow(QStringLiteral("Example:"), m_example, this));

    layout->addSpacing(8);
    m_restoreSwitch = makeSwitch(QStringLiteral("restoreClipboardSwitch"),
                                 QStringLiteral("Restore original clipboard after paste"), this);
    m_restoreSwitch->setChecked(m_settings.restoreClipboardAfterPaste());
    connect(m_restoreSwitch, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.setRestoreClipboardAfterPaste(on); });
    layout->addWidget(m_restoreSwitch, 0, Qt::AlignLeft);
    layout->addWidget(FieldStyles::caption(
        QStringLiteral("The hotkey behaves like paste-special: about half a second after the enriched link lands, "
                       "whatever you'd copied comes back \u2014 so a plain Ctrl+V later pastes the original, not the "
                       "formatted link. Applies to ID links too. Enrich Clipboard Only always keeps the enriched "
                       "link. The tray menu's Recent pastes one of your last ten links again, without a fetch."),
        this));
    return FieldStyles::section(QStringLiteral("Output"), layout, this);
}

void GeneralTab::refreshHotkeyButtons()
{
    const Settings& settings = m_settings;
    m_primaryButton->setText(m_primaryRecorder->isActive() ? pressKeysTitle
                                                           : HotkeyFormat::describe(settings.hotkey()));
    m_secondaryButton->setText(m_secondaryRecorder->isActive() ? pressKeysTitle : settings.hotkey2Display());
    // Read out with the row's label: the combination alone does not say which shortcut it is.
    m_primaryButton->setAccessibleName(QStringLiteral("Shortcut ") + m_primaryButton->text());
    m_secondaryButton->setAccessibleName(QStringLiteral("Alternate shortcut ") + m_secondaryButton->text());
    m_clearButton->setVisible(settings.hotkey2IsSet());
}

void GeneralTab::refreshExample()
{
    const JiraPreviewState& preview = m_preview;
    const QString marked = preview.rendered();
    const PasteFormat format = m_settings.pasteFormat();
    if (format == PasteFormat::richLink) {
        m_example->setContent(Enrichment::attributedFromMarked(marked), ExampleLabel::Look::link);
    } else {
        m_example->setContent(Clipboard::plainRepresentation(marked, preview.previewURL(), format),
                              ExampleLabel::Look::code);
    }
}

void GeneralTab::setLaunchAtLogin(bool enabled)
{
    if (enabled == m_launchAtLogin)
        return;
    m_launchAtLogin = enabled;
    if (m_launchSwitch->isChecked() != enabled)
        m_launchSwitch->setChecked(enabled); // re-enters with the same value and returns above
    if (LoginItemAccess* loginItem = m_loginItem)
        loginItem->setEnabled(enabled);
    QTimer::singleShot(loginItemRecheckMs, this, &GeneralTab::recheckLoginItem);
}

void GeneralTab::recheckLoginItem()
{
    // Show what the desktop really did; the correction is itself a change and is applied like one.
    LoginItemAccess* loginItem = m_loginItem;
    const bool actual = loginItem && loginItem->isEnabled();
    if (actual != m_launchAtLogin)
        setLaunchAtLogin(actual);
}

void GeneralTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    for (HotkeyRecorder* recorder : {m_primaryRecorder, m_secondaryRecorder})
        recorder->setAttached(true);
}

void GeneralTab::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    for (HotkeyRecorder* recorder : {m_primaryRecorder, m_secondaryRecorder})
        recorder->setAttached(false);
}

void GeneralTab::keyPressEvent(QKeyEvent* event)
{
    // The primary recorder button is the tab's default button: Return starts (or cancels) a recording
    // when no control takes the key itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        m_primaryButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
