// SPDX-License-Identifier: GPL-3.0-or-later
// A rich link written through the real clipboard, read by another X client as a paste target would.
#include "enrichment/Clipboard.h"
#include "enrichment/RtfWriter.h"
#include "enrichment/StyleMarkers.h"
#include "platform/linux/QtClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestClipboardX11 final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void richLinkReadByAnotherClient();
    void listReadByAnotherClient_data();
    void listReadByAnotherClient();

private:
    // What xclip, another X client, reads from the CLIPBOARD selection for the target. The test's event
    // loop runs meanwhile, so that Qt can answer the selection request.
    QByteArray readClipboard(const QString& target);

    QString m_xclip;
};

void TestClipboardX11::initTestCase()
{
    m_xclip = QStandardPaths::findExecutable(u"xclip"_s);
    if (m_xclip.isEmpty())
        QSKIP("xclip is not installed; no other X client can read the clipboard (Debian package xclip)");
}

void TestClipboardX11::init()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

QByteArray TestClipboardX11::readClipboard(const QString& target)
{
    QProcess xclip;
    QSignalSpy finished(&xclip, &QProcess::finished);
    xclip.start(m_xclip, {u"-selection"_s, u"clipboard"_s, u"-t"_s, target, u"-o"_s});
    if (!finished.wait(20000))
        return "<xclip did not finish>";
    if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0)
        return "<xclip failed: " + xclip.readAllStandardError() + '>';
    return xclip.readAllStandardOutput();
}

void TestClipboardX11::richLinkReadByAnotherClient()
{
    const QString display = u"ABC-1 - BUG - Fix \u201Clogin\u201D "_s + Enrichment::italicOpen + u"fails"_s +
                            Enrichment::italicClose + u" \u2014 \u4E2D\u6587 \U0001F600 & <x> {\\b}"_s;
    const QString url = u"https://acme.atlassian.net/browse/ABC-1?focusedCommentId=42"_s;

    QtClipboardPasteboard pasteboard;
    const QString plain = Clipboard::write(pasteboard, display, url, PasteFormat::richLink);

    const QByteArray expectedPlain = u"ABC-1 - BUG - Fix \u201Clogin\u201D fails \u2014 \u4E2D\u6587 \U0001F600 & <x> "
                                     "{\\b} (https://acme.atlassian.net/browse/ABC-1?focusedCommentId=42)"_s.toUtf8();
    QCOMPARE(plain.toUtf8(), expectedPlain);
    // Orvalin publishes the flavours of one write together on the next turn of the event loop; another
    // client can only read them once Orvalin owns the selection.
    QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());

    const QByteArray targets = readClipboard(u"TARGETS"_s);
    for (const char* target : {"text/html", "text/rtf", "UTF8_STRING", "text/plain"})
        QVERIFY2(targets.split('\n').contains(target), targets.constData());

    QCOMPARE(readClipboard(u"text/html"_s),
             u"<a href=\"https://acme.atlassian.net/browse/ABC-1?focusedCommentId=42\">ABC-1 - BUG - Fix "
             "\u201Clogin\u201D <i>fails</i> \u2014 \u4E2D\u6587 \U0001F600 &amp; &lt;x&gt; {\\b}</a>"_s.toUtf8());
    QCOMPARE(readClipboard(u"text/rtf"_s), RtfWriter::document(Enrichment::attributedFromMarked(display), url));
    QCOMPARE(readClipboard(u"UTF8_STRING"_s), expectedPlain);
    QCOMPARE(readClipboard(u"text/plain"_s), expectedPlain);
}

void TestClipboardX11::listReadByAnotherClient_data()
{
    QTest::addColumn<PasteFormat>("format");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("html");
    const QString issue = u"https://acme.atlassian.net/browse/ABC-1"_s;
    const QString failed = u"https://acme.atlassian.net/browse/ABC-2"_s;
    const QString page = u"https://acme.atlassian.net/wiki/spaces/ENG/pages/5"_s;
    QTest::newRow("rich link") << PasteFormat::richLink
                               << u"ABC-1 Fix \u201Clogin\u201D (%1)\n%2\nDesign & more (%3)"_s.arg(issue, failed, page)
                               << u"<a href=\"%1\">ABC-1 Fix \u201C<i>login</i>\u201D</a><br><a href=\"%2\">%2</a><br>"
                                  "<a href=\"%3\">Design &amp; more</a>"_s.arg(issue, failed, page);
    QTest::newRow("Markdown") << PasteFormat::markdown
                              << u"[ABC-1 Fix \u201C*login*\u201D](%1)\n%2\n[Design & more](%3)"_s.arg(issue, failed,
                                                                                                       page)
                              << QString();
    QTest::newRow("plain text") << PasteFormat::plainText
                                << u"ABC-1 Fix \u201Clogin\u201D (%1)\n%2\nDesign & more (%3)"_s.arg(issue, failed,
                                                                                                     page)
                                << QString();
    QTest::newRow("URL only") << PasteFormat::urlOnly << u"%1\n%2\n%3"_s.arg(issue, failed, page) << QString();
}

void TestClipboardX11::listReadByAnotherClient()
{
    QFETCH(PasteFormat, format);
    QFETCH(QString, plain);
    QFETCH(QString, html);
    const QList<Clipboard::ListItem> items{
        {u"ABC-1 Fix \u201C"_s + Enrichment::italicOpen + u"login"_s + Enrichment::italicClose + u"\u201D"_s,
         u"https://acme.atlassian.net/browse/ABC-1"_s},
        {std::nullopt, u"https://acme.atlassian.net/browse/ABC-2"_s},
        {u"Design & more"_s, u"https://acme.atlassian.net/wiki/spaces/ENG/pages/5"_s}};

    QtClipboardPasteboard pasteboard;
    QCOMPARE(Clipboard::writeList(pasteboard, items, format), plain);
    QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());

    const QList<QByteArray> targets = readClipboard(u"TARGETS"_s).split('\n');
    QCOMPARE(readClipboard(u"UTF8_STRING"_s), plain.toUtf8());
    if (html.isNull()) {
        QVERIFY(!targets.contains("text/html"));
        QVERIFY(!targets.contains("text/rtf"));
        return;
    }
    QCOMPARE(readClipboard(u"text/html"_s), html.toUtf8());
    const QByteArray rtf = readClipboard(u"text/rtf"_s);
    QCOMPARE(rtf.count("HYPERLINK"), 3);
    QCOMPARE(rtf.count("\\line "), 2);
}

QTEST_MAIN(TestClipboardX11)
#include "tst_clipboard_x11.moc"
