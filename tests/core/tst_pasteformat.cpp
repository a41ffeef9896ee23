// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PasteFormat.h"

#include <QtTest>

namespace QTest {
template <> char* toString(const PasteFormat& format)
{
    return qstrdup(PasteFormats::rawValue(format).toUtf8().constData());
}
} // namespace QTest

class TestPasteFormat final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void unknownRawValues_data();
    void unknownRawValues();
    void lists();
};

void TestPasteFormat::names_data()
{
    QTest::addColumn<PasteFormat>("format");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("display");

    QTest::newRow("richLink") << PasteFormat::richLink << QStringLiteral("richLink") << QStringLiteral("Rich Link");
    QTest::newRow("markdown") << PasteFormat::markdown << QStringLiteral("markdown") << QStringLiteral("Markdown");
    QTest::newRow("plainText") << PasteFormat::plainText << QStringLiteral("plainText") << QStringLiteral("Plain Text");
    QTest::newRow("urlOnly") << PasteFormat::urlOnly << QStringLiteral("urlOnly") << QStringLiteral("URL Only");
}

void TestPasteFormat::names()
{
    QFETCH(PasteFormat, format);
    QFETCH(QString, raw);
    QFETCH(QString, display);

    QCOMPARE(PasteFormats::rawValue(format), raw);
    QCOMPARE(PasteFormats::displayName(format), display);
    QCOMPARE(PasteFormats::fromRawValue(raw), std::optional<PasteFormat>(format));
}

void TestPasteFormat::unknownRawValues_data()
{
    QTest::addColumn<QString>("raw");

    QTest::newRow("empty") << QString();
    QTest::newRow("display name") << QStringLiteral("Rich Link");
    QTest::newRow("other case") << QStringLiteral("RichLink");
    QTest::newRow("surrounding blank") << QStringLiteral(" markdown");
    QTest::newRow("unknown") << QStringLiteral("html");
}

void TestPasteFormat::unknownRawValues()
{
    QFETCH(QString, raw);
    QCOMPARE(PasteFormats::fromRawValue(raw), std::nullopt);
}

void TestPasteFormat::lists()
{
    using L = QList<PasteFormat>;
    QCOMPARE(PasteFormats::allCases(),
             (L{PasteFormat::richLink, PasteFormat::markdown, PasteFormat::plainText, PasteFormat::urlOnly}));
    QCOMPARE(PasteFormats::linkFormats(), (L{PasteFormat::richLink, PasteFormat::markdown, PasteFormat::plainText}));
    QCOMPARE(PasteFormats::accountFormats(),
             (L{PasteFormat::urlOnly, PasteFormat::richLink, PasteFormat::markdown, PasteFormat::plainText}));
}

QTEST_GUILESS_MAIN(TestPasteFormat)
#include "tst_pasteformat.moc"
