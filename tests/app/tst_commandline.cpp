// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/DisplayPlatform.h"

#include <QTest>

Q_DECLARE_METATYPE(CommandLine::Action)
Q_DECLARE_METATYPE(std::optional<RemoteRequest>)

class TestCommandLine final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data();
    void requests();
    void displayPlatform_data();
    void displayPlatform();
};

void TestCommandLine::requests_data()
{
    using Action = CommandLine::Action;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<std::optional<RemoteRequest>>("atStart");
    QTest::addColumn<RemoteRequest>("handedOver");
    QTest::newRow("bare") << QStringList{} << Action::Run << std::optional<RemoteRequest>()
                          << RemoteRequest::ShowPreferences;
    QTest::newRow("--enrich-paste") << QStringList{QStringLiteral("--enrich-paste")} << Action::EnrichAndPaste
                                    << std::optional(RemoteRequest::EnrichAndPaste) << RemoteRequest::EnrichAndPaste;
    QTest::newRow("--enrich-clipboard") << QStringList{QStringLiteral("--enrich-clipboard")}
                                        << Action::EnrichClipboardOnly
                                        << std::optional(RemoteRequest::EnrichClipboardOnly)
                                        << RemoteRequest::EnrichClipboardOnly;
    QTest::newRow("--preferences") << QStringList{QStringLiteral("--preferences")} << Action::ShowPreferences
                                   << std::optional(RemoteRequest::ShowPreferences) << RemoteRequest::ShowPreferences;
    QTest::newRow("--logs") << QStringList{QStringLiteral("--logs")} << Action::ShowLogs
                            << std::optional(RemoteRequest::ShowLogs) << RemoteRequest::ShowLogs;
    QTest::newRow("--quit") << QStringList{QStringLiteral("--quit")} << Action::Quit
                            << std::optional(RemoteRequest::Quit) << RemoteRequest::Quit;
    QTest::newRow("restarted by the session manager")
        << QStringList{QStringLiteral("-session"), QStringLiteral("10d3f1a2b3c4000170000000100000")} << Action::Run
        << std::optional<RemoteRequest>() << RemoteRequest::ShowPreferences;
    QTest::newRow("a Qt option with a request")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--enrich-paste")}
        << Action::EnrichAndPaste << std::optional(RemoteRequest::EnrichAndPaste) << RemoteRequest::EnrichAndPaste;
    // What a command that found no Orvalin starts: Orvalin without a request of its own.
    QTest::newRow("started for a command") << QStringList{QStringLiteral("--background")} << Action::Background
                                           << std::optional<RemoteRequest>() << RemoteRequest::ShowPreferences;
    QTest::newRow("the same request twice")
        << QStringList{QStringLiteral("--logs"), QStringLiteral("--logs")} << Action::ShowLogs
        << std::optional(RemoteRequest::ShowLogs) << RemoteRequest::ShowLogs;
}

void TestCommandLine::requests()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(std::optional<RemoteRequest>, atStart);
    QFETCH(RemoteRequest, handedOver);
    const CommandLine::Parsed parsed = CommandLine::parse(QStringList{QStringLiteral("/usr/bin/orvalin")} + arguments);
    QCOMPARE(parsed.action, action);
    QCOMPARE(parsed.text, QString());
    QCOMPARE(CommandLine::startupRequest(parsed.action), atStart);
    QCOMPARE(CommandLine::handoverRequest(parsed.action), handedOver);
    QCOMPARE(CommandLine::answerAlone(parsed), std::nullopt);
}

void TestCommandLine::displayPlatform_data()
{
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("chosen");
    QTest::newRow("X11 session") << QByteArray() << QByteArray() << QByteArray("x11") << QByteArray(":0")
                                 << QByteArray();
    QTest::newRow("Wayland session with XWayland")
        << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray(":0") << QByteArray("xcb");
    QTest::newRow("Wayland display only")
        << QByteArray() << QByteArray("wayland-1") << QByteArray() << QByteArray(":1") << QByteArray("xcb");
    QTest::newRow("session type only (a login shell)")
        << QByteArray() << QByteArray() << QByteArray("wayland") << QByteArray(":0") << QByteArray("xcb");
    QTest::newRow("Wayland without XWayland")
        << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray() << QByteArray();
    QTest::newRow("the user's choice stays") << QByteArray("wayland") << QByteArray("wayland-0")
                                             << QByteArray("wayland") << QByteArray(":0") << QByteArray();
    QTest::newRow("no desktop at all") << QByteArray() << QByteArray() << QByteArray("tty") << QByteArray()
                                       << QByteArray();
}

void TestCommandLine::displayPlatform()
{
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, chosen);
    QCOMPARE(DisplayPlatform::choose({qpaPlatform, waylandDisplay, sessionType, display}), chosen);
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
