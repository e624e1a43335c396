// Which photographs the photos page lists, on each database, and which stored
// bytes it shows as a picture.

#include "logic/PhotoList.h"
#include "db/Query.h"
#include "fixtures/Fixtures.h"
#include "tests/support/Rows.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

using testrows::at;

// Each test starts from the reference database and adds its own equipment and photographs to it.
class PhotoList : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testrows::buildReferenceDatabase(connection());
    }

    // Adds an equipment whose last inspection is `lastInspection` and returns its id. The counter
    // makes each code unique: E1, E2, and so on.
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
        // The image bytes come from fixtures::photo keyed by the number of equipment made so far.
        testrows::addRow(connection(), table,
                         {{QStringLiteral("DataFt"), stamp},
                          {QStringLiteral("ApEqObrFt"), owner},
                          {QStringLiteral("FotoFt"), fixtures::photo(int(m_made))},
                          {QStringLiteral("ObsFt"), remark}});
    }

    // The remarks of the photos listed, in the list's order.
    QStringList listed(const QString &table, bool all, qint64 owner, const QVariant &lastInspection)
    {
        db::Query query(&connection());
        // The SQL is built by the code under test; `all` chooses between every photo of the owner
        // and only those stamped with the last inspection.
        photolist::setPhotoListSql(query, table, all, owner, lastInspection);
        query.open();
        QStringList remarks;
        for (query.first(); !query.eof(); query.next())
            remarks << query.asString(QStringLiteral("ObsFt"));
        return remarks;
    }

private:
    int m_made = 0;
};

TEST_P(PhotoList, ByDefaultOnlyThePhotosStampedExactlyWithTheLastInspection)
{
    for (const QString &table : {QStringLiteral("FotosVst"), QStringLiteral("FotosObr")}) {
        SCOPED_TRACE(table.toStdString());
        // The milliseconds, 123, matter: neighbours 1 ms away must not be matched.
        const QDateTime last = at(2024, 5, 7, 10, 42, 13, 123);
        const qint64 owner = equip(last);
        const qint64 other = equip(last);
        photo(table, owner, at(2024, 1, 9, 8, 0), QStringLiteral("anterior"));
        photo(table, owner, last, QStringLiteral("última 1"));
        photo(table, owner, last.addMSecs(1), QStringLiteral("+1 ms"));
        photo(table, owner, last.addMSecs(-1), QStringLiteral("-1 ms"));
        photo(table, other, last, QStringLiteral("de outro"));
        photo(table, owner, last, QStringLiteral("última 2"));

        // Only exact stamps of this owner are listed. Earlier photos, ±1 ms photos and another
        // owner's photo are left out.
        EXPECT_EQ(listed(table, false, owner, last),
                  (QStringList{QStringLiteral("última 1"), QStringLiteral("última 2")}));
        // With `all` set, every photo of the owner is listed in the order the rows were added,
        // which is not the order of their stamps.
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

TARNELO_INSTANTIATE_BACKENDS(PhotoList);

// Returns a 20 × 10 blue image encoded in `format`.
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
        {"a fixture photograph", fixtures::photo(3), true},
    };
    // Only complete JPEG data gives a picture. Truncated JPEG data, PNG data, text and empty input
    // all decode to a null image.
    for (const auto &c : cases) {
        const QImage picture = photolist::decodePhoto(c.bytes);
        EXPECT_EQ(!picture.isNull(), c.shown) << c.what;
    }
    // The decoded picture keeps the encoded size.
    EXPECT_EQ(photolist::decodePhoto(jpeg).size(), QSize(20, 10));
}

}   // namespace
