// SPDX-License-Identifier: GPL-3.0-or-later
// Link reading held against a browser: one row per kind of copied link that a reader could get wrong, each
// with the link Orvalin writes for it, and every row plus a few thousand generated texts compared with what
// node's WHATWG URL parser opens from them (tests/enrichment/link-reference.mjs).
#include "enrichment/Detection.h"
#include "platform/fake/MemoryPasteboard.h"
#include "tests/support/DetectionOracle.h"
#include "tests/support/SiteDetection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString site = u"https://acme.atlassian.net"_s;

struct Row {
    const char* name;
    QString plain;
    QString html;
    /// The link written, or "none".
    QString written;
    QString site = ::site;
};

QString at(const QString& path)
{
    return u"https://acme.atlassian.net"_s + path;
}

QString href(const QString& value)
{
    return u"<p><a href=\""_s + value + u"\">ABC-1 Login fails</a></p>"_s;
}

const QList<Row>& rows()
{
    static const QList<Row> table{
        // Escaped dots would have been decoded when the link was written, and opened another path.
        {"escaped dot segment after the id", at(u"/wiki/spaces/X/pages/123/%2e%2e"_s), {}, u"none"_s},
        {"escaped dot segment for the space", at(u"/wiki/spaces/%2e%2e/pages/123"_s), {}, u"none"_s},
        {"escaped digit in a blog post's date", at(u"/wiki/spaces/X/blog/2024/%301/02/456/T"_s), {}, u"none"_s},
        {"non-ASCII digits for an id", at(u"/wiki/spaces/X/pages/\u0661\u0662\u0663"_s), {}, u"none"_s},
        // The issue or page named must be the one the browser opens.
        {"dot segments after the key", at(u"/browse/ABC-1/../ABC-2"_s), {}, u"none"_s},
        {"escaped digit after the id", at(u"/wiki/spaces/X/pages/1%323"_s), {}, u"none"_s},
        {"id followed by letters", at(u"/wiki/spaces/X/pages/123abc"_s), {}, u"none"_s},
        {"id followed by a path parameter", at(u"/wiki/spaces/X/pages/123;jsessionid=1"_s), {}, u"none"_s},
        {"page path further down the path", at(u"/x/wiki/spaces/X/pages/123"_s), {}, u"none"_s},
        {"another scheme glued before", u"git+"_s + at(u"/browse/ABC-1"_s), {}, u"none"_s},
        {"a word glued before", u"x"_s + at(u"/browse/ABC-1"_s), {}, u"none"_s},
        {"view-source before", u"view-source:"_s + at(u"/browse/ABC-1"_s), {}, u"none"_s},
        {"script before", u"javascript:alert(1)//"_s + at(u"/browse/ABC-1"_s), {}, u"none"_s},
        {"href with a line break inside the key", u"ABC-1 Login fails"_s, href(at(u"/browse/ABC-1\n2"_s)),
         at(u"/browse/ABC-12"_s)},
        {"href with character references", u"ABC-1 Login fails"_s,
         href(at(u"/jira/software/c/projects/ABC/boards/7?a=1&amp;selectedIssue=ABC-5&#38;b"_s)),
         at(u"/browse/ABC-5"_s)},
        {"href with a referenced tab inside the key", u"ABC-1 Login fails"_s, href(at(u"/browse/ABC-1&#9;2"_s)),
         at(u"/browse/ABC-12"_s)},
        {"href with a referenced line break inside the key", u"ABC-1 Login fails"_s,
         href(at(u"/browse/ABC-1&NewLine;3"_s)), at(u"/browse/ABC-13"_s)},
        {"href with a reference to a dot", u"ABC-1 Login fails"_s, href(at(u"/browse/ABC-1/&period;&period;/ABC-2"_s)),
         u"none"_s},
        {"comment id only from its own parameter",
         at(u"/browse/ABC-1?xfocusedCommentId=5"_s),
         {},
         at(u"/browse/ABC-1"_s)},
        {"comment id not from the path", at(u"/browse/ABC-1/10001/"_s), {}, at(u"/browse/ABC-1"_s)},
        {"comment id from the fragment",
         at(u"/browse/ABC-1#focusedCommentId=7"_s),
         {},
         at(u"/browse/ABC-1?focusedCommentId=7"_s)},
        {"short link with Base64 padding", at(u"/wiki/x/LIQHD="_s), {}, u"none"_s},
        {"backslashes around dot segments", at(u"/browse/ABC-1\\..\\ABC-2"_s), {}, u"none"_s},
        {"backslashes for slashes", u"https://acme.atlassian.net\\browse\\ABC-3"_s, {}, at(u"/browse/ABC-3"_s)},
        // Links a browser opens on the site.
        {"scheme in capitals", u"HTTPS://acme.atlassian.net/browse/ABC-1"_s, {}, at(u"/browse/ABC-1"_s)},
        {"explicit default port", u"https://acme.atlassian.net:443/browse/ABC-1"_s, {}, at(u"/browse/ABC-1"_s)},
        {"site configured with its default port",
         u"https://acme.atlassian.net/browse/ABC-1"_s,
         {},
         at(u"/browse/ABC-1"_s),
         u"https://acme.atlassian.net:443/"_s},
        {"http on the https port", u"http://acme.atlassian.net:443/browse/ABC-1"_s, {}, u"none"_s},
        {"host in full-width letters",
         u"https://\uff41cme.atlassian.net/wiki/spaces/ENG/pages/5/T"_s,
         {},
         at(u"/wiki/spaces/ENG/pages/5/T"_s)},
        {"host with an escaped letter",
         u"https://%61cme.atlassian.net/wiki/x/LIQHD"_s,
         {},
         at(u"/wiki/pages/viewpage.action?pageId=201819180"_s)},
        // Keys are bounded as ids are.
        {"key of 100,000 digits", at(u"/browse/ABC-"_s + QString(100000, u'1')), {}, u"none"_s},
        {"space key of 300 letters", at(u"/wiki/spaces/"_s + QString(300, u'A') + u"/pages/5"_s), {}, u"none"_s},
        // Every form of the table.
        {"board with the issue open",
         at(u"/jira/software/c/projects/ABC/boards/7?selectedIssue=ABC-5"_s),
         {},
         at(u"/browse/ABC-5"_s)},
        {"project issue view", at(u"/jira/software/projects/ABC/issues/ABC-3"_s), {}, at(u"/browse/ABC-3"_s)},
        {"work management issue view", at(u"/jira/core/projects/ABC/issues/ABC-4/"_s), {}, at(u"/browse/ABC-4"_s)},
        {"service-desk queue", at(u"/jira/servicedesk/projects/SD/queues/custom/5/SD-9"_s), {}, at(u"/browse/SD-9"_s)},
        {"portal request", at(u"/servicedesk/customer/portal/3/SD-10"_s), {}, at(u"/browse/SD-10"_s)},
        {"page with its title",
         at(u"/wiki/spaces/ENG/pages/12345/Design+%C3%9Cber"_s),
         {},
         at(u"/wiki/spaces/ENG/pages/12345/Design+%C3%9Cber"_s)},
        {"dated blog post",
         at(u"/wiki/spaces/ENG/blog/2024/01/15/777/Post"_s),
         {},
         at(u"/wiki/spaces/ENG/blog/2024/01/15/777/Post"_s)},
        {"editor", at(u"/wiki/spaces/ENG/pages/edit-v2/123?draftShareId=x"_s), {}, at(u"/wiki/spaces/ENG/pages/123"_s)},
        {"view action",
         at(u"/wiki/pages/viewpage.action?spaceKey=ENG&pageId=42"_s),
         {},
         at(u"/wiki/pages/viewpage.action?pageId=42"_s)},
        {"personal space",
         at(u"/wiki/spaces/~5b10ac8d82e05b22cc7d4ef5/pages/99/Notes"_s),
         {},
         at(u"/wiki/spaces/~5b10ac8d82e05b22cc7d4ef5/pages/99/Notes"_s)},
    };
    return table;
}

std::optional<Enrichment::DetectedRef> detect(const Row& row)
{
    MemoryPasteboard pasteboard;
    PasteboardItem item;
    item.setData(row.plain.toUtf8(), PasteboardType::string);
    if (!row.html.isNull())
        item.setData(row.html.toUtf8(), PasteboardType::html);
    pasteboard.simulateExternalCopy({item});
    return detectOnSite(pasteboard, row.site, QString());
}

QString written(const std::optional<Enrichment::DetectedRef>& ref)
{
    if (!ref)
        return u"none"_s;
    if (const auto* jira = std::get_if<JiraRef>(&*ref))
        return jira->url;
    if (const auto* page = std::get_if<ConfluenceRef>(&*ref))
        return page->url;
    return u"account"_s;
}

QString brief(const QJsonValue& list)
{
    QString out;
    const QJsonArray entries = list.toArray();
    for (qsizetype i = 0; i < std::min<qsizetype>(entries.size(), 5); ++i)
        out += QString::fromUtf8(QJsonDocument(entries.at(i).toObject()).toJson(QJsonDocument::Compact)) + u'\n';
    return out;
}
} // namespace

class TestDetectionReference final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writtenLink_data();
    void writtenLink();
    void browserOpensWhatIsNamed();
};

void TestDetectionReference::writtenLink_data()
{
    QTest::addColumn<int>("index");
    for (qsizetype i = 0; i < rows().size(); ++i)
        QTest::newRow(rows().at(i).name) << static_cast<int>(i);
}

void TestDetectionReference::writtenLink()
{
    QFETCH(int, index);
    const Row& row = rows().at(index);
    QCOMPARE(written(detect(row)), row.written);
}

void TestDetectionReference::browserOpensWhatIsNamed()
{
    // Every row, and a few thousand texts made from the hard parts of addresses, against node's URL parser.
    QJsonArray table;
    for (const Row& row : rows()) {
        QJsonObject entry{{u"name"_s, QString::fromLatin1(row.name)}, {u"plain"_s, row.plain}, {u"site"_s, row.site}};
        if (!row.html.isNull())
            entry.insert(u"html"_s, row.html);
        table.append(entry);
    }
    QTemporaryFile rowsFile;
    QVERIFY(rowsFile.open());
    rowsFile.write(QJsonDocument(table).toJson());
    rowsFile.flush();

    QProcess node;
    node.start(u"node"_s, {QStringLiteral(ORVALIN_LINK_REFERENCE_SCRIPT), QStringLiteral(ORVALIN_TEST_LINKREADER),
                           u"--rows"_s, rowsFile.fileName(), u"--fuzz"_s, u"3000"_s});
    QVERIFY2(node.waitForStarted(), "node is not installed (scripts/install-deps --test)");
    QVERIFY(node.waitForFinished(120000));
    QVERIFY2(node.exitCode() == 0, node.readAllStandardError().constData());
    const QJsonObject summary = QJsonDocument::fromJson(node.readAllStandardOutput()).object();

    QVERIFY(summary.value(u"tried"_s).toInt() >= 3000);
    QVERIFY(summary.value(u"accepted"_s).toInt() > 500);
    QVERIFY2(
        summary.value(u"opensOther"_s).toArray().isEmpty(),
        qPrintable(u"accepted where the browser opens another page or none:\n"_s + brief(summary[u"opensOther"_s])));
    QVERIFY2(summary.value(u"writtenOpensOther"_s).toArray().isEmpty(),
             qPrintable(u"written link opens another page:\n"_s + brief(summary[u"writtenOpensOther"_s])));
    QVERIFY2(summary.value(u"notBrowserForm"_s).toArray().isEmpty(),
             qPrintable(u"written link not as the browser writes it:\n"_s + brief(summary[u"notBrowserForm"_s])));
    QVERIFY2(summary.value(u"notRoundTrip"_s).toArray().isEmpty(),
             qPrintable(u"written link does not read back as itself:\n"_s + brief(summary[u"notRoundTrip"_s])));
    // The rows the browser opens on the site are the ones Orvalin writes a link for.
    const QJsonObject byRow = summary.value(u"rows"_s).toObject();
    for (const Row& row : rows()) {
        const QJsonObject result = byRow.value(QString::fromLatin1(row.name)).toObject();
        if (row.written != u"none"_s)
            QCOMPARE(result[u"browser"_s][u"kind"_s].toString(), result[u"orvalin"_s][u"kind"_s].toString());
    }
}

QTEST_GUILESS_MAIN(TestDetectionReference)
#include "tst_detection_reference.moc"
