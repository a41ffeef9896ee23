// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TypeEmojiMapping.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
const QUuid kBug = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
const QUuid kStory = QUuid::fromString(QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7"));
} // namespace

class TestTypeEmojiMapping final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void construction();
    void equality_data();
    void equality();
    void encode_data();
    void encode();
    void roundTrip();
    void decodeRejects_data();
    void decodeRejects();
    void decodeAccepts_data();
    void decodeAccepts();
};

void TestTypeEmojiMapping::construction()
{
    const TypeEmojiMapping fresh{.type = QStringLiteral("Bug"), .emoji = QStringLiteral("x")};
    const TypeEmojiMapping other{.type = QStringLiteral("Bug"), .emoji = QStringLiteral("x")};
    QVERIFY(!fresh.id.isNull());
    QVERIFY(fresh.id != other.id);
    QVERIFY(fresh != other);
    const TypeEmojiMapping given{kBug, QStringLiteral("Bug"), QStringLiteral("x")};
    QCOMPARE(given.id, kBug);
}

void TestTypeEmojiMapping::equality_data()
{
    QTest::addColumn<TypeEmojiMapping>("a");
    QTest::addColumn<TypeEmojiMapping>("b");
    QTest::addColumn<bool>("equal");

    const TypeEmojiMapping base{kBug, QStringLiteral("Bug"), QStringLiteral("\U0001F41B")};
    QTest::newRow("same fields") << base << TypeEmojiMapping{kBug, QStringLiteral("Bug"), QStringLiteral("\U0001F41B")}
                                 << true;
    QTest::newRow("other id") << base << TypeEmojiMapping{kStory, base.type, base.emoji} << false;
    QTest::newRow("other type") << base << TypeEmojiMapping{kBug, QStringLiteral("bug"), base.emoji} << false;
    QTest::newRow("other emoji") << base << TypeEmojiMapping{kBug, base.type, QStringLiteral("B")} << false;
}

void TestTypeEmojiMapping::equality()
{
    QFETCH(TypeEmojiMapping, a);
    QFETCH(TypeEmojiMapping, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
}

void TestTypeEmojiMapping::encode_data()
{
    QTest::addColumn<QList<TypeEmojiMapping>>("rows");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("empty") << QList<TypeEmojiMapping>{} << QByteArray("[]");
    QTest::newRow("key order id, type, emoji; upper-case id")
        << QList<TypeEmojiMapping>{{kBug, QStringLiteral("Bug"), QStringLiteral("\U0001F41B")}}
        << QByteArray(
               "[{\"id\":\"0F8FAD5B-D9CB-469F-A165-70867728950E\",\"type\":\"Bug\",\"emoji\":\"\xF0\x9F\x90\x9B\"}]");
    QTest::newRow("escaping")
        << QList<TypeEmojiMapping>{{kBug, QStringLiteral("a\"b\\c\nd"), QStringLiteral("\t")},
                                   {kStory, QString(), QStringLiteral("</")}}
        << QByteArray(R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","type":"a\"b\\c\nd","emoji":"\t"},)"
                      R"({"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","type":"","emoji":"</"}])");
}

void TestTypeEmojiMapping::encode()
{
    QFETCH(QList<TypeEmojiMapping>, rows);
    QFETCH(QByteArray, json);
    QCOMPARE(TypeEmojiMapping::encodeList(rows), json);
    // Whatever the spelling, it is JSON that a standard reader takes.
    QJsonParseError error;
    QJsonDocument::fromJson(json, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

void TestTypeEmojiMapping::roundTrip()
{
    const QList<TypeEmojiMapping> rows{{kBug, QStringLiteral("Bug"), QStringLiteral("\U0001F41B")},
                                       {kStory, QStringLiteral("Story \u00E9\"\\"), QString()},
                                       {QUuid(), QStringLiteral("Nil id"), QStringLiteral("0")}};
    QCOMPARE(TypeEmojiMapping::decodeList(TypeEmojiMapping::encodeList(rows)), std::optional(rows));
    const TypeEmojiMapping& row = rows.first();
    QCOMPARE(TypeEmojiMapping::fromJson(row.toJson()), std::optional(row));
    QCOMPARE(row.toJson().value(QStringLiteral("id")).toString(),
             QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
}

void TestTypeEmojiMapping::decodeRejects_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("missing id") << QByteArray(R"([{"type":"Bug","emoji":"x"}])");
    QTest::newRow("missing type") << QByteArray(R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","emoji":"x"}])");
    QTest::newRow("missing emoji") << QByteArray(R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","type":"B"}])");
    QTest::newRow("type number") << QByteArray(
        R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","type":1,"emoji":"x"}])");
    QTest::newRow("emoji array") << QByteArray(
        R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","type":"B","emoji":["x"]}])");
    QTest::newRow("emoji null") << QByteArray(
        R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","type":"B","emoji":null}])");
    QTest::newRow("id object") << QByteArray(R"([{"id":{},"type":"B","emoji":"x"}])");
    QTest::newRow("id not a UUID") << QByteArray(R"([{"id":"Bug","type":"B","emoji":"x"}])");
    QTest::newRow("id in braces") << QByteArray(
        R"([{"id":"{0F8FAD5B-D9CB-469F-A165-70867728950E}","type":"B","emoji":"x"}])");
    QTest::newRow("id without hyphens") << QByteArray(
        R"([{"id":"0F8FAD5BD9CB469FA16570867728950E","type":"B","emoji":"x"}])");
    QTest::newRow("id with a stray digit")
        << QByteArray(R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950G","type":"B","emoji":"x"}])");
    QTest::newRow("one bad row among good ones")
        << QByteArray(R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","type":"B","emoji":"x"},{"id":"x"}])");
    QTest::newRow("row is a string") << QByteArray(R"(["Bug"])");
    QTest::newRow("top level object") << QByteArray(R"({"rows":[]})");
    QTest::newRow("truncated") << QByteArray(R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E")");
    QTest::newRow("empty data") << QByteArray();
}

void TestTypeEmojiMapping::decodeRejects()
{
    QFETCH(QByteArray, json);
    QCOMPARE(TypeEmojiMapping::decodeList(json), std::nullopt);
}

void TestTypeEmojiMapping::decodeAccepts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QList<TypeEmojiMapping>>("rows");

    const QList<TypeEmojiMapping> bug{{kBug, QStringLiteral("Bug"), QStringLiteral("x")}};
    QTest::newRow("empty array") << QByteArray(" [ ] ") << QList<TypeEmojiMapping>{};
    QTest::newRow("lower-case id") << QByteArray(
                                          R"([{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","type":"Bug","emoji":"x"}])")
                                   << bug;
    QTest::newRow("keys in any order, extra key ignored")
        << QByteArray(R"([{"emoji":"x","note":5,"type":"Bug","id":"0F8FAD5B-D9CB-469F-A165-70867728950E"}])") << bug;
    QTest::newRow("nil UUID") << QByteArray(
                                     R"([{"id":"00000000-0000-0000-0000-000000000000","type":"Bug","emoji":"x"}])")
                              << QList<TypeEmojiMapping>{{QUuid(), QStringLiteral("Bug"), QStringLiteral("x")}};
}

void TestTypeEmojiMapping::decodeAccepts()
{
    QFETCH(QByteArray, json);
    QFETCH(QList<TypeEmojiMapping>, rows);
    QCOMPARE(TypeEmojiMapping::decodeList(json), std::optional(rows));
}

QTEST_GUILESS_MAIN(TestTypeEmojiMapping)
#include "tst_typeemojimapping.moc"
