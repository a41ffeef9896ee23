// SPDX-License-Identifier: GPL-3.0-or-later
// The text Orvalin reads from links-only copies, and the text it writes for a terminal.
#include "enrichment/Clipboard.h"
#include "enrichment/ClipboardFlavours.h"
#include "platform/fake/MemoryPasteboard.h"

#include <QtTest>

namespace {
QByteArray utf16(const QString& text, bool byteOrderMark = false, bool bigEndian = false)
{
    QByteArray bytes;
    if (byteOrderMark)
        bytes = bigEndian ? QByteArray("\xfe\xff") : QByteArray("\xff\xfe");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}
} // namespace

class TestClipboardText final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void uriLists_data();
    void uriLists();
    void mozUrls_data();
    void mozUrls();
    void linkTextFromFlavours();
    void oneLine_data();
    void oneLine();
    void terminalListIsOneLine_data();
    void terminalListIsOneLine();
};

void TestClipboardText::uriLists_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("links");
    QTest::newRow("CRLF lines, a comment")
        << QByteArray("# from Files\r\nhttps://a.example/1\r\nhttps://a.example/2\r\n")
        << QStringList{QStringLiteral("https://a.example/1"), QStringLiteral("https://a.example/2")};
    QTest::newRow("bare LF, no final line break, blank lines")
        << QByteArray("https://a.example/1\n\n  https://a.example/2  ")
        << QStringList{QStringLiteral("https://a.example/1"), QStringLiteral("https://a.example/2")};
    QTest::newRow("only comments") << QByteArray("#one\r\n#two\r\n") << QStringList{};
    QTest::newRow("a hash inside a URI is no comment")
        << QByteArray("https://a.example/page#part\r\n") << QStringList{QStringLiteral("https://a.example/page#part")};
}

void TestClipboardText::uriLists()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, links);
    QCOMPARE(ClipboardFlavours::uriListLinks(bytes), links);
}

void TestClipboardText::mozUrls_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<QString>>("url");
    const QString url = QStringLiteral("https://acme.atlassian.net/browse/ABC-1");
    const QString withTitle = url + QStringLiteral("\nABC-1: caf\u00e9");
    QTest::newRow("UTF-16, URL then title") << utf16(withTitle) << std::optional<QString>(url);
    QTest::newRow("with a byte-order mark") << utf16(withTitle, true) << std::optional<QString>(url);
    QTest::newRow("big-endian with its mark") << utf16(withTitle, true, true) << std::optional<QString>(url);
    QTest::newRow("ending in NUL") << utf16(url + QChar(u'\0')) << std::optional<QString>(url);
    QTest::newRow("UTF-8 from a program that writes it so") << withTitle.toUtf8() << std::optional<QString>(url);
    QTest::newRow("empty") << QByteArray() << std::optional<QString>();
}

void TestClipboardText::mozUrls()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<QString>, url);
    QCOMPARE(ClipboardFlavours::mozUrlLink(bytes), url);
}

void TestClipboardText::linkTextFromFlavours()
{
    MemoryPasteboard pasteboard;
    QCOMPARE(ClipboardFlavours::linkText(pasteboard), std::nullopt);
    const QString a = QStringLiteral("https://acme.atlassian.net/browse/ABC-1");
    const QString b = QStringLiteral("https://acme.atlassian.net/browse/ABC-2");
    pasteboard.simulateExternalCopy(
        {PasteboardItem{{{QStringLiteral("text/x-moz-url"), utf16(b + u'\n' + b)},
                         {QStringLiteral("text/uri-list"), (a + QStringLiteral("\r\n") + b).toUtf8()}}}});
    // The URI list first, then the Mozilla URL; a link in both once.
    QCOMPARE(ClipboardFlavours::linkText(pasteboard), a + u'\n' + b);
}

void TestClipboardText::oneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("every kind of line break") << QStringLiteral("a\nb\rc\r\nd\x0b"
                                                                "e\x0c"
                                                                "f\u0085g\u2028h\u2029i")
                                              << QStringLiteral("a b c d e f g h i");
    QTest::newRow("none at the end") << QStringLiteral("run me\n\r\n") << QStringLiteral("run me");
    QTest::newRow("tabs and spaces stay") << QStringLiteral(" a\tb ") << QStringLiteral(" a\tb ");
}

void TestClipboardText::oneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(Clipboard::oneLine(text), line);
}

void TestClipboardText::terminalListIsOneLine_data()
{
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("plain");
    const QString a = QStringLiteral("https://acme.atlassian.net/browse/ABC-1");
    const QString b = QStringLiteral("https://acme.atlassian.net/browse/ABC-2");
    QTest::newRow("a terminal: one line, links by spaces")
        << int(Clipboard::Destination::terminal)
        << QStringLiteral("ABC-1 - Fix $(echo PWNED > f) #  (") + a + QStringLiteral(") ") + b;
    QTest::newRow("elsewhere: one link per line")
        << int(Clipboard::Destination::anywhere)
        << QStringLiteral("ABC-1 - Fix $(echo PWNED > f) #\n (") + a + QStringLiteral(")\n") + b;
}

void TestClipboardText::terminalListIsOneLine()
{
    QFETCH(int, destination);
    QFETCH(QString, plain);
    // A title with a line break in it (a server's text that was not cleaned) and an item that failed.
    const QList<Clipboard::ListItem> items{{QStringLiteral("ABC-1 - Fix $(echo PWNED > f) #\n"),
                                            QStringLiteral("https://acme.atlassian.net/browse/ABC-1")},
                                           {std::nullopt, QStringLiteral("https://acme.atlassian.net/browse/ABC-2")}};
    MemoryPasteboard pasteboard;
    QCOMPARE(Clipboard::writeList(pasteboard, items, PasteFormat::plainText, Clipboard::Destination(destination)),
             plain);
    QCOMPARE(pasteboard.stringForType(PasteboardType::string), plain);
    // A single link into a terminal never ends with a line break either.
    if (Clipboard::Destination(destination) == Clipboard::Destination::terminal) {
        const QString written = Clipboard::write(pasteboard, QStringLiteral("ABC-1 - Fix\n"), items.front().url,
                                                 PasteFormat::markdown, Clipboard::Destination::terminal);
        QVERIFY2(!written.contains(u'\n'), qPrintable(written));
    }
}

QTEST_GUILESS_MAIN(TestClipboardText)
#include "tst_clipboardtext.moc"
