#include "db/DbError.h"
#include "db/Query.h"
#include "tests/db/SmallSchema.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>

namespace {

class QueryWriteTest : public testsupport::DatabaseTest {
protected:
    const db::Schema *schema() const override { return &smallSchema(); }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        for (const char *name : {"Extintores", "Hidrantes"})
            connection().run(QStringLiteral("INSERT INTO TpEquip (NomeTpEq) VALUES (?)"), {QString::fromUtf8(name)});
        for (const char *code : {"E1", "E2", "E3"})
            connection().run(
                QStringLiteral("INSERT INTO Equip (ApIdInstEq, ApTpEq, CodEquip, DesigEq) VALUES (1, 1, ?, 'd')"),
                {QString::fromUtf8(code)});
    }

    // One value straight from the database, bypassing the query under test.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q = connection().run(sql);
        return q.next() ? q.value(0) : QVariant();
    }
};

TEST_P(QueryWriteTest, AppendedRowGetsItsNewKeyBack)
{
    const QDateTime seen(QDate(2024, 12, 31), QTime(23, 59, 59, 99));
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select TOP 1 * from Equip Order By IdRegEq desc "));
    q.open();
    qint64 previous = q.asInt(QStringLiteral("IdRegEq"));
    for (const char *code : {"N1", "N2"}) {
        q.append();
        q.setValue(QStringLiteral("ApIdInstEq"), 7);
        q.setValue(QStringLiteral("CodEquip"), QString::fromUtf8(code));
        q.setValue(QStringLiteral("DesigEq"), QStringLiteral("Extintor à entrada"));
        q.setValue(QStringLiteral("DataUltVist"), seen);
        q.setValue(QStringLiteral("Obs"), QVariant());
        q.post();
        const qint64 key = q.asInt(QStringLiteral("IdRegEq"));
        EXPECT_GT(key, previous);
        EXPECT_EQ(scalar(QStringLiteral("Select CodEquip from Equip where IdRegEq = %1").arg(key)).toString(),
                  QString::fromUtf8(code));
        previous = key;
    }
    db::Query back(&connection());
    back.addSql(QStringLiteral("Select * from Equip Where IdRegEq = :PAR_ID"));
    back.setInt(QStringLiteral("PAR_ID"), previous);
    back.open();
    EXPECT_EQ(back.asDateTime(QStringLiteral("DataUltVist")), seen);
    EXPECT_EQ(back.asString(QStringLiteral("DesigEq")), QStringLiteral("Extintor à entrada"));
    EXPECT_TRUE(back.isNull(QStringLiteral("Obs")));
}

TEST_P(QueryWriteTest, PostWritesOnlyTheFirstTableOfTheJoin)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip, TpEquip "));
    q.addSql(QStringLiteral("Where ApTpEq = IdRegTpEq AND CodEquip = :PAR_COD"));
    q.setText(QStringLiteral("PAR_COD"), QStringLiteral("E2"));
    q.open();
    q.edit();
    q.setValue(QStringLiteral("DesigEq"), QStringLiteral("Novo local"));
    q.setValue(QStringLiteral("NomeTpEq"), QStringLiteral("não se grava"));
    q.post();
    EXPECT_EQ(q.asString(QStringLiteral("DesigEq")), QStringLiteral("Novo local"));
    EXPECT_EQ(scalar(QStringLiteral("Select DesigEq from Equip where CodEquip = 'E2'")).toString(),
              QStringLiteral("Novo local"));
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from Equip where DesigEq = 'Novo local'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("Select NomeTpEq from TpEquip where IdRegTpEq = 1")).toString(),
              QStringLiteral("Extintores"));
}

TEST_P(QueryWriteTest, MovingOffAChangedRowPostsItAndCancelDropsIt)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Order By CodEquip"));
    q.open();
    q.edit();
    q.setValue(QStringLiteral("Piso"), QStringLiteral("P1"));
    q.next();
    q.edit();
    q.setValue(QStringLiteral("Piso"), QStringLiteral("P2"));
    q.cancel();
    EXPECT_TRUE(q.isNull(QStringLiteral("Piso")));
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from Equip where Piso is not null")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("Select Piso from Equip where CodEquip = 'E1'")).toString(), QStringLiteral("P1"));
}

TEST_P(QueryWriteTest, DeleteRemovesTheCurrentRowFromItsTable)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Order By CodEquip"));
    q.open();
    q.next();
    q.deleteCurrent();
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("E3"));
    q.deleteCurrent();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("E1"));
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from Equip")).toInt(), 1);
}

TEST_P(QueryWriteTest, RefreshSeesNewRowsAndStaysOnTheSameKey)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Where ApIdInstEq = :PAR_ID_INST Order By CodEquip"));
    q.setInt(QStringLiteral("PAR_ID_INST"), 1);
    q.open();
    q.locate(QStringLiteral("CodEquip"), QStringLiteral("E2"));
    connection().run(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip) VALUES (1, 'A0')"));
    connection().run(QStringLiteral("UPDATE Equip SET Piso = 'R' WHERE CodEquip = 'E2'"));
    q.refresh();
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("E2"));
    EXPECT_EQ(q.asString(QStringLiteral("Piso")), QStringLiteral("R"));
}

TEST_P(QueryWriteTest, BytesAndNullsRoundTrip)
{
    QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01", 14);
    jpeg.append(QByteArray(5000, '\x7f'));
    const std::pair<QVariant, bool> cases[] = {{jpeg, false}, {QByteArray(), true}, {QVariant(), true}};
    for (const auto &[photo, isNull] : cases) {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from FotosVst"));
        q.open();
        q.append();
        q.setValue(QStringLiteral("ApEqObrFt"), 1);
        q.setValue(QStringLiteral("FotoFt"), photo);
        q.post();
        db::Query back(&connection());
        back.addSql(QStringLiteral("Select * from FotosVst Where IdRegFt = :PAR_ID"));
        back.setParam(QStringLiteral("PAR_ID"), q.value(QStringLiteral("IdRegFt")));
        back.open();
        EXPECT_EQ(back.isNull(QStringLiteral("FotoFt")), isNull);
        EXPECT_EQ(back.asBytes(QStringLiteral("FotoFt")), photo.toByteArray());
    }
}

TARNELO_INSTANTIATE_BACKENDS(QueryWriteTest);

}   // namespace
