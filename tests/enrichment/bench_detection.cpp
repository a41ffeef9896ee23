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
#include "tests/support/SiteDetection.h"

#include <QtTest>

#include <functional>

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

// The same, but on the site and with the segment each recogniser looks for, so that both read all of it.
QString singleSiteToken(qsizetype size, const QString& path)
{
    return site + path + QString(size, u'a');
}

// Text made of lines made from a counter, until it is size characters long.
QString repeated(qsizetype size, const std::function<QString(int)>& line)
{
    QString text;
    text.reserve(size + 256);
    for (int n = 0; text.size() < size; ++n)
        text += line(n);
    return text;
}

QString padded(int n, int width, int base = 10)
{
    return QString::number(n, base).rightJustified(width, u'0');
}

// Every link a different host, and each with the path a Jira or a Confluence link has: none may be skipped
// as a repeat or for its shape, so each reaches the host comparison.
QString otherHostLinks(qsizetype size)
{
    return repeated(size, [](int n) {
        return u"https://h%1.example.com/browse/ABC-%1 https://h%1.example.com/wiki/spaces/X/pages/%1\n"_s.arg(n);
    });
}

// Links on the site that only just miss: a letter after the key, a space overview, a page without an id.
QString siteNearMisses(qsizetype size)
{
    return repeated(size, [](int n) {
        return u"https://acme.atlassian.net/browse/ABC-%1x https://acme.atlassian.net/wiki/spaces/X%1/overview "
               "https://ACME.atlassian.net/wiki/spaces/X/pages/p%1\n"_s.arg(n);
    });
}

// A 50 MB text of 1.28 million links of another host, 39 characters each.
QString manyOtherHostLinks()
{
    return repeated(50 * 1000 * 1000,
                    [](int n) { return u"https://a%1.example.org/browse/XY-1 \n"_s.arg(padded(n, 8)); });
}

// Almost a link, over and over: schemes without slashes, slashes without a run, the scheme in capitals.
QString nearMissSchemes(qsizetype size)
{
    return repeated(size, [](int n) { return u"http:%1 https:/x http://) HTTPS://A http:\"https://\n"_s.arg(n); });
}

// Runs of 24 hexadecimal digits everywhere: one digit too long under the ID-link base, and in rich text
// as attribute values that are one letter off an id.
QString hexRunsPlain(qsizetype size)
{
    return repeated(size, [](int n) {
        const QString hex = padded(n, 24, 16);
        return hex + u" https://crm.example.com/accounts/"_s + hex + u"f\n"_s;
    });
}

QString hexRunsHtml(qsizetype size)
{
    return repeated(size, [](int n) {
        const QString hex = padded(n, 23, 16);
        return u"<a href=\""_s + hex + u"g\">x</a><a href='https://crm.example.com/accounts/"_s + hex +
               u"fe'>y</a>\n"_s;
    });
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
        QTest::newRow("one Jira-shaped token " + label)
            << singleSiteToken(size, u"/browse/ABC-1/"_s) << QString() << true;
        QTest::newRow("one Confluence-shaped token " + label)
            << singleSiteToken(size, u"/wiki/spaces/X/pages/1/"_s) << QString() << true;
        QTest::newRow("other-host links " + label) << otherHostLinks(size) << QString() << false;
        QTest::newRow("other-host links in HTML " + label) << u"copied page"_s << otherHostLinks(size) << false;
        QTest::newRow("site links that name nothing " + label) << siteNearMisses(size) << QString() << false;
        QTest::newRow("near-miss schemes " + label) << nearMissSchemes(size) << QString() << false;
        QTest::newRow("hex runs " + label) << hexRunsPlain(size) << QString() << false;
        QTest::newRow("hex runs in HTML " + label) << u"copied page"_s << hexRunsHtml(size) << false;
    }
    if (bigInputs())
        QTest::newRow("1.28 million other-host links, 50 MB") << manyOtherHostLinks() << QString() << false;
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
        ref = detectOnSite(*m_platform->pasteboard, site, m_platform->settings().accountBaseURL());
    }
    QCOMPARE(ref.has_value(), found);
    if (found && std::holds_alternative<JiraRef>(*ref))
        QVERIFY(std::get<JiraRef>(*ref).key.startsWith(u"ABC-1"_s));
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
