#include "db/RowStore.h"
#include "db/ValueMatch.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Every kind of value a driver hands over comes back as the same QVariant:
// the same type, the same content, and null where it was null (a null QString
// comes back as the typed null the drivers give).
TEST(RowStoreTest, EveryValueComesBackAsTheDriverGaveIt)
{
    const QVariant values[] = {
        QVariant(),
        QVariant(QMetaType::fromType<QString>()),
        QVariant(QMetaType::fromType<QDateTime>()),
        QVariant(QMetaType::fromType<int>()),
        QVariant(qlonglong(0)),
        QVariant(qlonglong(-(qlonglong(1) << 60))),
        QVariant(qlonglong((qlonglong(1) << 60) - 1)),
        QVariant(qlonglong(1) << 62),   // wider than a cell holds
        QVariant(std::numeric_limits<qlonglong>::min()),
        QVariant(int(-7)),
        QVariant(2.5),
        QVariant(QString()),
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("Extintor junto à porta, ação nº 3 — piso −1")),
        QVariant(QByteArray("\0\xff\x01", 3)),
        QVariant(QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59, 99))),
        QVariant(true),
    };
    db::RowStore store;
    store.reset(int(std::size(values)));
    store.appendRow();
    for (int c = 0; c < int(std::size(values)); ++c)
        store.setValue(0, c, values[c]);
    for (int c = 0; c < int(std::size(values)); ++c) {
        const QVariant back = store.value(0, c);
        SCOPED_TRACE(c);
        EXPECT_EQ(back.metaType(), values[c].metaType());
        EXPECT_EQ(db::isNullValue(back), db::isNullValue(values[c]));
        EXPECT_EQ(back, values[c]);
    }
}

// Enough rows, and a text large enough, to fill many blocks of every size:
// nothing written is moved or overwritten by what comes after it.
TEST(RowStoreTest, ManyRowsAndLargeTextsStayIntactAcrossBlocks)
{
    constexpr int kRows = 200000;
    const QByteArray large(5 * 1024 * 1024 + 3, 'x');
    db::RowStore store;
    for (int round = 0; round < 2; ++round) {   // a reset store is filled again from nothing
        store.reset(3);
        for (int r = 0; r < kRows; ++r) {
            store.appendRow();
            store.setInteger(r, 0, r);
            const QByteArray text = r == kRows / 2 ? large : QByteArray::number(r).repeated(1 + r % 7);
            store.setText(r, 1, text);
            if (r % 3 == 0)
                store.setReal(r, 2, r / 4.0);
        }
        store.removeRow(1);
        ASSERT_EQ(store.rowCount(), kRows - 1);
        for (int at = 0; at < store.rowCount(); ++at) {
            const int r = at == 0 ? 0 : at + 1;
            ASSERT_EQ(store.value(at, 0).toLongLong(), r);
            const QByteArray text = r == kRows / 2 ? large : QByteArray::number(r).repeated(1 + r % 7);
            ASSERT_EQ(store.utf8(at, 1), text) << r;
            ASSERT_EQ(store.value(at, 2).isNull(), r % 3 != 0) << r;
            if (r % 3 == 0) {
                ASSERT_EQ(store.value(at, 2).toDouble(), r / 4.0);
            }
        }
        EXPECT_GE(store.bytesHeld(), qint64(kRows) * 3 * 8 + large.size());
    }
}

}   // namespace
