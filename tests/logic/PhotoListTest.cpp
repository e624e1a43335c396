// Which photographs the photos page lists, on each database, and which stored
// bytes it shows as a picture, at what size.

#include "logic/PhotoList.h"
#include "db/Query.h"
#include "logic/PhotoImage.h"
#include "sitebuilder/SiteBuilder.h"
#include "tests/support/ListColumn.h"
#include "tests/support/Rows.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

using testrows::at;

// Each test starts on the reference database, built on the fixture's connection.
class PhotoList : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testrows::buildReferenceDatabase(connection());
    }

    // Adds an equipment row with a fresh code, E1, E2 and so on, and returns its id; m_made also
    // chooses the bytes of the next photo.
    qint64 equip(const QVariant &lastInspection)
    {
        testrows::EquipRow row;
        row.lastInspection = lastInspection;
        row.code = QStringLiteral("E%1").arg(++m_made);
        row.designation = row.code;
        return testrows::addEquip(connection(), row);
    }

    void photo(const QString &table, qint64 owner, const QDateTime &stamp, const QString &remark)
    {
        // The stored bytes come from sitebuilder::photo for the current equipment count, so the
        // listing tests compare only the remarks.
        testrows::addPhoto(connection(), table, owner, stamp, sitebuilder::photo(int(m_made)), remark);
    }

    // The remarks of the photos listed, in the list's order.
    QStringList listed(const QString &table, bool all, qint64 owner, const QVariant &lastInspection)
    {
        db::Query query(&connection());
        // setPhotoListSql fills the query with the SQL for this table, owner and stamp; `all`
        // chooses every photo of the owner over those of the last inspection only.
        photolist::setPhotoListSql(query, table, all, owner, lastInspection);
        query.open();
        return testrows::column(query, QStringLiteral("ObsFt"));
    }

private:
    int m_made = 0;
};

// The default list keeps only photos whose stamp matches the last inspection to the millisecond:
// ±1 ms and another owner's photo are left out. Both lists keep the order in which the photos were
// added, not the order of their stamps, since "+1 ms" comes before "-1 ms".
TEST_P(PhotoList, ByDefaultOnlyThePhotosStampedExactlyWithTheLastInspection)
{
    // Both photo tables are expected to follow the same rules.
    for (const QString &table : {QStringLiteral("FotosVst"), QStringLiteral("FotosObr")}) {
        SCOPED_TRACE(table.toStdString());
        const QDateTime last = at(2024, 5, 7, 10, 42, 13, 123);
        const qint64 owner = equip(last);
        const qint64 other = equip(last);
        photo(table, owner, at(2024, 1, 9, 8, 0), QStringLiteral("anterior"));
        photo(table, owner, last, QStringLiteral("última 1"));
        photo(table, owner, last.addMSecs(1), QStringLiteral("+1 ms"));
        photo(table, owner, last.addMSecs(-1), QStringLiteral("-1 ms"));
        photo(table, other, last, QStringLiteral("de outro"));
        photo(table, owner, last, QStringLiteral("última 2"));

        EXPECT_EQ(listed(table, false, owner, last),
                  (QStringList{QStringLiteral("última 1"), QStringLiteral("última 2")}));
        EXPECT_EQ(listed(table, true, owner, last),
                  (QStringList{QStringLiteral("anterior"), QStringLiteral("última 1"), QStringLiteral("+1 ms"),
                               QStringLiteral("-1 ms"), QStringLiteral("última 2")}));

        // Never inspected: the stamp binds as the zero moment, which no photo carries.
        const qint64 never = equip(QVariant());
        photo(table, never, at(2024, 2, 2, 12, 0), QStringLiteral("sem vistoria"));
        EXPECT_EQ(listed(table, false, never, QVariant()), QStringList());
        EXPECT_EQ(listed(table, true, never, QVariant()), QStringList{QStringLiteral("sem vistoria")});
    }
}

// Runs the fixture's tests once for each database backend.
TARNELO_INSTANTIATE_BACKENDS(PhotoList);

// Encodes a 20×10 blue image in the named format, for decode tests that need real image bytes.
QByteArray encoded(const char *format)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Even a complete, valid PNG is not shown, so only JPEG counts. Five leading bytes of a JPEG are
// not enough either. A null image and a non-empty problem always go together.
TEST(PhotoDecoding, OnlyMoreThanFourBytesOfJpegMakeAPicture)
{
    const QByteArray jpeg = encoded("JPG");
    const struct {
        const char *what;
        QByteArray bytes;
        bool shown;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"4 bytes of a JPEG", jpeg.left(4), false},
        {"5 bytes of a JPEG", jpeg.left(5), false},
        {"5 bytes of text", QByteArrayLiteral("abcde"), false},
        {"a PNG", encoded("PNG"), false},
        {"text of a kilobyte", QByteArray(1024, 'x'), false},
        {"a JPEG", jpeg, true},
        {"a fixture photograph", sitebuilder::photo(3), true},
    };
    for (const auto &c : cases) {
        const photo::Decoded decoded = photo::decode(c.bytes, QSize(400, 300));
        EXPECT_EQ(!decoded.image.isNull(), c.shown) << c.what;
        EXPECT_EQ(decoded.problem.isEmpty(), c.shown) << c.what;
    }
    // A small photo is never enlarged.
    EXPECT_EQ(photo::decode(jpeg, QSize(400, 300)).image.size(), QSize(20, 10));
}

// A phone's photograph decodes to what is shown, under a cap that the full
// bitmap (200 MB) would pass by far; a header that promises billions of
// pixels is refused without decoding, saying why.
TEST(PhotoDecoding, BigPhotosAreShownScaledAndBombsRefused)
{
    // The global allocation limit is saved so the end of the test can check that decode puts it
    // back.
    const QByteArray big = sitebuilder::phonePhoto(1);
    const int capBefore = QImageReader::allocationLimit();
    const struct {
        QSize box;
        QSize shown;
    } boxes[] = {
        {QSize(400, 300), QSize(400, 300)}, {QSize(1920, 1080), QSize(1440, 1080)}, {QSize(392, 403), QSize(392, 294)}};
    for (const auto &b : boxes) {
        const photo::Decoded decoded = photo::decode(big, b.box);
        EXPECT_EQ(decoded.image.size(), b.shown) << b.box.width();
        EXPECT_EQ(decoded.problem, QString());
        // The full bitmap is 8160 × 6120 × 4 = 199,756,800 bytes, which is 190 in whole MiB; the
        // cap for the shown size must stay below that.
        EXPECT_LT(photo::decodeLimitMegabytes(b.shown), 8160 * 6120 * 4 / (1024 * 1024));
    }
    // Its colours survive the scaling: the gradient runs from left to right.
    const QImage shown = photo::decode(big, QSize(400, 300)).image;
    // The red channel rises from under 40 at the left edge to over 215 at the right.
    EXPECT_LT(qRed(shown.pixel(5, 150)), 40);
    EXPECT_GT(qRed(shown.pixel(395, 150)), 215);

    // The bomb's header claims 65500 × 65500 pixels; decode refuses it, gives no image, and
    // reports that size in its message.
    const photo::Decoded bomb = photo::decode(sitebuilder::decompressionBomb(), QSize(1920, 1080));
    EXPECT_TRUE(bomb.image.isNull());
    EXPECT_EQ(bomb.problem,
              QStringLiteral("a imagem diz ter 65500 × 65500 pontos, mais do que uma fotografia pode ter"));
    EXPECT_EQ(QImageReader::allocationLimit(), capBefore) << "the program-wide cap is given back";
}

}   // namespace
