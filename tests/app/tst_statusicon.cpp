// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusIcon.h"
#include "core/Settings.h"
#include "tests/support/FakePlatform.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
QVariantMap savedDaysAgo(std::optional<int> days)
{
    if (!days)
        return {};
    const QDateTime saved = QDateTime::currentDateTimeUtc().addDays(-*days).addSecs(-60);
    return {{QStringLiteral("tokenSavedAt"), double(saved.toSecsSinceEpoch())}};
}

QImage imageOf(const StatusIcon::Presentation& presentation, const QPixmap& reference)
{
    return presentation.icon.pixmap(reference.deviceIndependentSize().toSize(), reference.devicePixelRatio())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

bool isWarningAmber(const QColor& colour)
{
    return colour.alpha() > 200 && colour.red() > 200 && colour.green() > 140 && colour.green() < 210 &&
           colour.blue() < 90;
}

// A pixel inside the badge's triangle, away from its exclamation mark.
QPoint badgeSample(const QPixmap& icon)
{
    const double width = icon.deviceIndependentSize().width();
    return QPoint(int((width - 9) * StatusIcon::scale), 18 * StatusIcon::scale);
}

QPoint firstOpaqueBlackPixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 255 && c.red() < 10 && c.green() < 10 && c.blue() < 10)
                return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}
} // namespace

class TestStatusIcon final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void tokenAgeDecidesTheBadge_data();
    void tokenAgeDecidesTheBadge();
    void fetchDimsWithoutRecomposing();
    void anUndeliveredMessageIsTheTooltipOnOneLine_data();
    void anUndeliveredMessageIsTheTooltipOnOneLine();
    void savingANewTokenRemovesTheBadge();
    void artworkProportionsGiveTheWidth();
    void colouredArtworkBecomesASilhouette();
    void candidatesAreTriedInOrder();
    void withoutArtworkTheLinkSymbolCarriesNoBadge();
    void artworkIsReadWhereItIsAPng_data();
    void artworkIsReadWhereItIsAPng();

private:
    QTemporaryDir m_dir;
    QString writeImage(const QString& name, QSize size, const QColor& fill, const QRect& painted);
};

void TestStatusIcon::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QString TestStatusIcon::writeImage(const QString& name, QSize size, const QColor& fill, const QRect& painted)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(painted, fill);
    const QString path = m_dir.filePath(name);
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestStatusIcon::tokenAgeDecidesTheBadge_data()
{
    QTest::addColumn<std::optional<int>>("days");
    QTest::addColumn<bool>("badge");
    QTest::newRow("no saved date") << std::optional<int>() << false;
    QTest::newRow("79 days") << std::optional<int>(79) << false;
    QTest::newRow("80 days") << std::optional<int>(80) << true;
    QTest::newRow("400 days") << std::optional<int>(400) << true;
}

void TestStatusIcon::tokenAgeDecidesTheBadge()
{
    QFETCH(std::optional<int>, days);
    QFETCH(bool, badge);
    FakePlatform platform(savedDaysAgo(days));
    StatusIcon icon;
    const auto presentation = icon.refresh(platform.settings(), false);

    const QString description =
        badge ? QStringLiteral("Orvalin \u2014 token rotation suggested") : QStringLiteral("Orvalin");
    QCOMPARE(presentation.toolTip, description);
    QCOMPARE(icon.cachedDescription(), description);
    QCOMPARE(icon.cachedRotationState(), std::optional<bool>(badge));
    QVERIFY(icon.cachedStatusImage());
    const QPixmap& image = *icon.cachedStatusImage();
    QCOMPARE(image.deviceIndependentSize().height(), 20.0);
    const QColor sample = image.toImage().pixelColor(badgeSample(image));
    QCOMPARE(isWarningAmber(sample), badge);
    QCOMPARE(imageOf(presentation, image), image.toImage().convertToFormat(QImage::Format_ARGB32));
}

void TestStatusIcon::anUndeliveredMessageIsTheTooltipOnOneLine_data()
{
    QTest::addColumn<std::optional<int>>("days");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("none") << std::optional<int>() << QString() << QStringLiteral("Orvalin");
    QTest::newRow("blank") << std::optional<int>() << QStringLiteral(" \n ") << QStringLiteral("Orvalin");
    QTest::newRow("one line") << std::optional<int>() << QStringLiteral("Failed to fetch ABC-1")
                              << QStringLiteral("Orvalin: Failed to fetch ABC-1");
    QTest::newRow("line breaks and runs of blanks")
        << std::optional<int>() << QStringLiteral("Jira returned\nHTTP  503\r\n")
        << QStringLiteral("Orvalin: Jira returned HTTP 503");
    QTest::newRow("over the length, shortened") << std::optional<int>() << QString(200, u'x')
                                                << QStringLiteral("Orvalin: ") + QString(119, u'x') + QChar(0x2026);
    QTest::newRow("exactly the length") << std::optional<int>() << QString(120, u'y')
                                        << QStringLiteral("Orvalin: ") + QString(120, u'y');
    QTest::newRow("before the token's age")
        << std::optional<int>(400) << QStringLiteral("Couldn't paste") << QStringLiteral("Orvalin: Couldn't paste");
}

void TestStatusIcon::anUndeliveredMessageIsTheTooltipOnOneLine()
{
    QFETCH(std::optional<int>, days);
    QFETCH(QString, message);
    QFETCH(QString, toolTip);
    FakePlatform platform(savedDaysAgo(days));
    StatusIcon icon;
    const auto presentation = icon.refresh(platform.settings(), false, message);
    QCOMPARE(presentation.toolTip, toolTip);
    // The picture stays what it was; only the words change.
    QCOMPARE(imageOf(presentation, *icon.cachedStatusImage()),
             icon.cachedStatusImage()->toImage().convertToFormat(QImage::Format_ARGB32));
}

void TestStatusIcon::fetchDimsWithoutRecomposing()
{
    FakePlatform platform;
    StatusIcon icon;
    icon.refresh(platform.settings(), false);
    const qint64 composed = icon.cachedStatusImage()->cacheKey();
    const QImage normal = icon.cachedStatusImage()->toImage().convertToFormat(QImage::Format_ARGB32);
    const QPoint glyph = firstOpaqueBlackPixel(normal);
    QVERIFY(glyph.x() >= 0);

    const auto fetching = icon.refresh(platform.settings(), true);
    QCOMPARE(icon.cachedStatusImage()->cacheKey(), composed);
    const QColor dim = imageOf(fetching, *icon.cachedStatusImage()).pixelColor(glyph);
    QVERIFY2(qAbs(dim.alpha() - 102) <= 3, qPrintable(QString::number(dim.alpha())));

    const auto done = icon.refresh(platform.settings(), false);
    QCOMPARE(icon.cachedStatusImage()->cacheKey(), composed);
    QCOMPARE(imageOf(done, *icon.cachedStatusImage()).pixelColor(glyph).alpha(), 255);
}

void TestStatusIcon::savingANewTokenRemovesTheBadge()
{
    FakePlatform platform(savedDaysAgo(90));
    StatusIcon icon;
    icon.refresh(platform.settings(), false);
    QCOMPARE(icon.cachedRotationState(), std::optional<bool>(true));
    const qint64 aged = icon.cachedStatusImage()->cacheKey();

    platform.settings().setTokenSavedAt(QDateTime::currentDateTimeUtc());
    const auto fresh = icon.refresh(platform.settings(), false);
    QVERIFY(icon.cachedStatusImage()->cacheKey() != aged);
    QCOMPARE(icon.cachedRotationState(), std::optional<bool>(false));
    QCOMPARE(fresh.toolTip, QStringLiteral("Orvalin"));
    QVERIFY(!isWarningAmber(icon.cachedStatusImage()->toImage().pixelColor(badgeSample(*icon.cachedStatusImage()))));
}

void TestStatusIcon::artworkProportionsGiveTheWidth()
{
    FakePlatform platform;
    const QString path = writeImage(QStringLiteral("wide.png"), QSize(40, 32), Qt::black, QRect(0, 0, 40, 32));
    StatusIcon icon({{path, true}});
    icon.refresh(platform.settings(), false);
    QCOMPARE(icon.cachedStatusImage()->deviceIndependentSize(), QSizeF(25, 20));
    QCOMPARE(icon.cachedStatusImage()->size(), QSize(50, 40));
}

void TestStatusIcon::colouredArtworkBecomesASilhouette()
{
    FakePlatform platform;
    const QString path = writeImage(QStringLiteral("red.png"), QSize(32, 32), QColor(220, 30, 30), QRect(8, 8, 16, 16));
    StatusIcon icon({{path, false}});
    icon.refresh(platform.settings(), false);
    const QImage image = icon.cachedStatusImage()->toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    QCOMPARE(centre, QColor(Qt::black));
    // Transparency is kept: the corners were empty and stay so.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
}

void TestStatusIcon::candidatesAreTriedInOrder()
{
    FakePlatform platform;
    const QString second = writeImage(QStringLiteral("second.png"), QSize(60, 20), Qt::black, QRect(0, 0, 60, 20));
    const QString third = writeImage(QStringLiteral("third.png"), QSize(20, 20), Qt::black, QRect(0, 0, 20, 20));
    StatusIcon icon({{m_dir.filePath(QStringLiteral("missing.png")), true}, {second, false}, {third, false}});
    icon.refresh(platform.settings(), false);
    QCOMPARE(icon.cachedStatusImage()->deviceIndependentSize(), QSizeF(60, 20));
}

void TestStatusIcon::withoutArtworkTheLinkSymbolCarriesNoBadge()
{
    FakePlatform platform(savedDaysAgo(120));
    StatusIcon icon({{m_dir.filePath(QStringLiteral("absent-a.png")), true},
                     {m_dir.filePath(QStringLiteral("absent-b.png")), false}});
    const auto presentation = icon.refresh(platform.settings(), false);
    QVERIFY(icon.cachedStatusImage());
    QVERIFY(!icon.cachedStatusImage()->isNull());
    QCOMPARE(presentation.toolTip, QStringLiteral("Orvalin"));
    QCOMPARE(icon.cachedRotationState(), std::optional<bool>(true));
    const QImage image = icon.cachedStatusImage()->toImage();
    for (int y = image.height() / 2; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            QVERIFY(!isWarningAmber(image.pixelColor(x, y)));
}

// The bundled artwork and any PNG Qt can read give an image of the file's size; what is not one gives none, so
// that the next candidate is tried.
void TestStatusIcon::artworkIsReadWhereItIsAPng_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const StatusIcon::Artwork& artwork : StatusIcon::bundledArtwork())
        QTest::newRow(qPrintable(artwork.resourcePath)) << artwork.resourcePath << QImage(artwork.resourcePath).size();
    QTest::newRow("half-transparent colour")
        << writeImage(QStringLiteral("translucent.png"), QSize(7, 5), QColor(200, 40, 90, 128), QRect(1, 1, 5, 3))
        << QSize(7, 5);
    QImage grey(9, 4, QImage::Format_Grayscale8);
    grey.fill(77);
    QVERIFY(grey.save(m_dir.filePath(QStringLiteral("grey.png"))));
    QTest::newRow("greyscale without alpha") << m_dir.filePath(QStringLiteral("grey.png")) << QSize(9, 4);
    QFile text(m_dir.filePath(QStringLiteral("text.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not an image at all");
    text.close();
    QTest::newRow("not a PNG") << text.fileName() << QSize();
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("nowhere.png")) << QSize();
}

void TestStatusIcon::artworkIsReadWhereItIsAPng()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage read = StatusIcon::readArtwork(path);
    QCOMPARE(read.isNull(), size.isEmpty());
    if (!read.isNull()) {
        QCOMPARE(read.size(), size);
        QCOMPARE(read.format(), QImage::Format_ARGB32_Premultiplied);
    }
}

QTEST_MAIN(TestStatusIcon)
#include "tst_statusicon.moc"
