// SPDX-License-Identifier: GPL-3.0-or-later
// How long detection takes on large clipboard texts, and template rendering. Detection runs on the main
// thread, so it has to stay linear in the size of what was copied.
//
// The default run measures only the small inputs. For the 1 MB and 10 MB inputs:
//   ORVALIN_BENCH=1 ctest --test-dir <build> -L bench -V
// or run the executable directly, e.g. ORVALIN_BENCH=1 ./bench_detection -minimumtotal 2000
#include "core/Settings.h"
#include "enrichment/Detection.h"
#include "enrichment/LinkList.h"
#include "enrichment/StyleMarkers.h"
#include "enrichment/Templates.h"
#include "tests/support/FakePlatform.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
const QString site = u"https://acme.atlassian.net"_s;

bool bigInputs()
{
    return qEnvironmentVariableIntValue("ORVALIN_BENCH") == 1;
}

// Prose with some foreign links, and the Jira link only at the very end, so that everything is scanned.
QString plainText(qsizetype size)
{
    const QString sentence = u"Meeting notes \u2014 see https://example.com/page?id=42 and (ticket) [x] \u00FCber "
                             "caf\u00E9 \u4E2D\u6587, nothing else.\n"_s;
    QString text;
    text.reserve(size + sentence.size() + 64);
    while (text.size() < size)
        text += sentence;
    text += u" https://acme.atlassian.net/browse/ABC-123"_s;
    return text;
}

// A rendered web page: thousands of anchors to other places, the Jira link last.
QString htmlText(qsizetype size)
{
    QString text;
    text.reserve(size + 256);
    text += u"<html><body>"_s;
    for (int n = 0; text.size() < size; ++n)
        text += u"<p>Row %1 <a href=\"https://example.com/items/%1?ref=list\">item %1</a> "
                "<a href='https://acme.atlassian.net/wiki/spaces/OTHER/overview'>space</a></p>\n"_s.arg(n);
    text += u"<a href=\"https://acme.atlassian.net/browse/ABC-123\">ABC-123</a></body></html>"_s;
    return text;
}

// One line with no separator at all: the URL pattern and the anchored Jira pattern run over all of it.
QString singleToken(qsizetype size)
{
    return u"https://example.com/"_s + QString(size, u'a');
}
} // namespace

class BenchDetection final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void detect_data();
    void detect();
    void splitList_data();
    void splitList();
    void render();

private:
    std::optional<FakePlatform> m_platform;
};

void BenchDetection::init()
{
    m_platform.emplace();
    m_platform->settings().setAccountBaseURL(u"https://crm.example.com/accounts/"_s);
}

void BenchDetection::detect_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("found");

    QList<qsizetype> sizes{1024};
    if (bigInputs())
        sizes << 1024 * 1024 << 10 * 1024 * 1024;
    for (const qsizetype size : sizes) {
        const QByteArray label = QByteArray::number(size / 1024) + " KB";
        QTest::newRow("plain " + label) << plainText(size) << QString() << true;
        QTest::newRow("html " + label) << u"copied page"_s << htmlText(size) << true;
        QTest::newRow("one token " + label) << singleToken(size) << QString() << false;
    }
}

void BenchDetection::detect()
{
    QFETCH(QString, plain);
    QFETCH(QString, html);
    QFETCH(bool, found);
    PasteboardItem item;
    item.setData(plain.toUtf8(), PasteboardType::string);
    if (!html.isNull())
        item.setData(html.toUtf8(), PasteboardType::html);
    m_platform->pasteboard->simulateExternalCopy({item});

    std::optional<Enrichment::DetectedRef> ref;
    QBENCHMARK
    {
        ref = Enrichment::detectRef(*m_platform->pasteboard, site, m_platform->settings().accountBaseURL());
    }
    QCOMPARE(ref.has_value(), found);
    if (found)
        QCOMPARE(std::get<JiraRef>(*ref).key, u"ABC-123"_s);
}

void BenchDetection::splitList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isList");
    QList<qsizetype> sizes{1024};
    if (bigInputs())
        sizes << 1024 * 1024 << 10 * 1024 * 1024;
    for (const qsizetype size : sizes) {
        const QByteArray label = QByteArray::number(size / 1024) + " KB";
        // Links of the site and its other forms, one a line: every piece is recognised before it is a list.
        QString list;
        for (int n = 1; list.size() < size; ++n)
            list +=
                (n % 2 ? u"https://acme.atlassian.net/browse/ABC-%1\n"_s
                       : u"https://acme.atlassian.net/jira/software/c/projects/ABC/boards/1?selectedIssue=ABC-%1\n"_s)
                    .arg(n);
        QTest::newRow("list " + label) << list << true;
        // Prose is turned down at its first word, one long word after one walk.
        QTest::newRow("prose " + label) << plainText(size) << false;
        QTest::newRow("one token " + label) << singleToken(size) << false;
    }
}

void BenchDetection::splitList()
{
    QFETCH(QString, text);
    QFETCH(bool, isList);
    std::optional<Enrichment::LinkList> list;
    QBENCHMARK
    {
        list = Enrichment::linkList(text, {site});
    }
    QCOMPARE(list.has_value(), isList);
}

void BenchDetection::render()
{
    const QString templ = u"{type-emoji} <b>{key}</b> - {TYPE} - {summary} [{status}]<c> by {commenter-name} "
                          "{commenttext} {comment-emoji}</c>"_s;
    QString out;
    QBENCHMARK
    {
        out = Enrichment::renderTemplate(m_platform->settings(), templ, u"ABC-123"_s, u"Bug"_s,
                                         u"Login fails after the update"_s, u"In Progress"_s, true,
                                         u"I can reproduce this on staging with the new build"_s, u"Ana"_s);
    }
    QVERIFY(out.startsWith(u"\U0001F41B "_s + Enrichment::boldOpen + u"ABC-123"_s));
}

QTEST_GUILESS_MAIN(BenchDetection)
#include "bench_detection.moc"
