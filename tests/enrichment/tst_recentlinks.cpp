// SPDX-License-Identifier: GPL-3.0-or-later
// What the Recent menu keeps of the links written, and how it names them.
#include "enrichment/RecentLinks.h"
#include "enrichment/StyleMarkers.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
RecentLinks::Entry link(int n, PasteFormat format = PasteFormat::richLink)
{
    return {{{u"ABC-%1 - Bug"_s.arg(n), u"https://acme.atlassian.net/browse/ABC-%1"_s.arg(n)}}, format};
}

QStringList labels(const RecentLinks& recent)
{
    QStringList out;
    for (const RecentLinks::Entry& entry : recent.entries())
        out.append(entry.label());
    return out;
}
} // namespace

class TestRecentLinks final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newestFirstAndBounded();
    void sameLinkMovesUp();
    void clear();
    void label_data();
    void label();
    void elided_data();
    void elided();
};

void TestRecentLinks::newestFirstAndBounded()
{
    RecentLinks recent;
    QSignalSpy changed(&recent, &RecentLinks::changed);
    for (int n = 1; n <= 12; ++n)
        recent.record(link(n));
    QCOMPARE(changed.size(), 12);
    QCOMPARE(recent.entries().size(), RecentLinks::capacity);
    QCOMPARE(recent.entries().front(), link(12));
    QCOMPARE(recent.entries().back(), link(3));
}

void TestRecentLinks::sameLinkMovesUp()
{
    RecentLinks recent;
    recent.record(link(1));
    recent.record(link(2));
    recent.record(link(1));
    QCOMPARE(labels(recent), (QStringList{u"ABC-1 - Bug"_s, u"ABC-2 - Bug"_s}));
    // The same link in another format is another entry: it pastes differently.
    recent.record(link(2, PasteFormat::markdown));
    QCOMPARE(recent.entries().size(), 3);
}

void TestRecentLinks::clear()
{
    RecentLinks recent;
    recent.record(link(1));
    QSignalSpy changed(&recent, &RecentLinks::changed);
    recent.clear();
    QCOMPARE(recent.entries().size(), 0);
    QCOMPARE(changed.size(), 1);
    recent.clear();
    QCOMPARE(changed.size(), 1);
}

void TestRecentLinks::label_data()
{
    QTest::addColumn<QList<Clipboard::ListItem>>("items");
    QTest::addColumn<QString>("expected");
    QTest::newRow("style markers left out")
        << QList<Clipboard::ListItem>{{Enrichment::boldOpen + u"ABC-1"_s + Enrichment::boldClose + u" Fix"_s,
                                       u"https://x/1"_s}}
        << u"ABC-1 Fix"_s;
    QTest::newRow("line breaks and tabs become spaces")
        << QList<Clipboard::ListItem>{{u"Fix\nthe\tlogin\u2028now"_s, u"https://x/1"_s}} << u"Fix the login now"_s;
    QTest::newRow("a list: the texts one after the other, a failed one by its URL")
        << QList<Clipboard::ListItem>{{u"ABC-1 Fix"_s, u"https://x/1"_s}, {std::nullopt, u"https://x/2"_s}}
        << u"ABC-1 Fix, https://x/2"_s;
    QTest::newRow("long text elided") << QList<Clipboard::ListItem>{{QString(70, u'x'), u"https://x/1"_s}}
                                      << QString(59, u'x') + u"\u2026"_s;
}

void TestRecentLinks::label()
{
    QFETCH(QList<Clipboard::ListItem>, items);
    QFETCH(QString, expected);
    QCOMPARE((RecentLinks::Entry{items, PasteFormat::plainText}.label()), expected);
}

void TestRecentLinks::elided_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("60 characters stay") << QString(60, u'a') << QString(60, u'a');
    QTest::newRow("61 are cut to 59 and an ellipsis") << QString(61, u'a') << QString(59, u'a') + u"\u2026"_s;
    QString emoji;
    for (int i = 0; i < 61; ++i)
        emoji += u"\U0001F600"_s;
    QTest::newRow("an emoji is one character, never split") << emoji << emoji.left(59 * 2) + u"\u2026"_s;
    QString accented;
    for (int i = 0; i < 61; ++i)
        accented += u"e\u0301"_s;
    QTest::newRow("a letter with its accent is one character") << accented << accented.left(59 * 2) + u"\u2026"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestRecentLinks::elided()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(RecentLinks::elided(text), expected);
}

QTEST_GUILESS_MAIN(TestRecentLinks)
#include "tst_recentlinks.moc"
