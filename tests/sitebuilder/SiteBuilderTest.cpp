/*
 * Checks that sitebuilder::build writes a small site that agrees with itself on every backend.
 * FixturesTest builds the site from seed 7 in SetUp before each parameterized test and keeps the
 * Summary that build returns. The tests compare that Summary with row counts, and use counting
 * queries to check that rows keep the invariants the field clients rely on. They also check
 * validity times and the stored photographs. A separate plain test builds seeds 11 and 12 on fresh
 * databases and compares SHA-256 digests of the seed-decided columns across SQLite and PostgreSQL.
 */
#include "sitebuilder/SiteBuilder.h"

#include "db/Query.h"
#include "logic/ReferenceData.h"
#include "logic/SchemaDescription.h"
#include "tests/support/TestDatabase.h"

#include <QCryptographicHash>
#include <QImage>

namespace {

using testsupport::Backend;
using testsupport::DatabaseTest;
using testsupport::TestDatabase;

sitebuilder::Spec smallSpec(quint64 seed)
{
    // Two installations of 30 equipment each give the 60 equipment that
    // SummaryCountsTheRowsWritten expects. lastDay is a fixed date rather than today's.
    sitebuilder::Spec spec;
    spec.seed = seed;
    spec.installations = 2;
    spec.equipmentPerInstallation = 30;
    spec.worksPerInstallation = 5;
    spec.days = 20;
    spec.lastDay = QDate(2015, 5, 29);
    return spec;
}

qint64 scalar(db::Connection &connection, const QString &sql)
{
    db::Query q(&connection);
    q.addSql(sql);
    q.open();
    // Returns the first field of the first row as an integer. The counting statements name that
    // field N, but it is found here by position.
    return q.value(0, q.fieldNames().value(0)).toLongLong();
}

// A digest of the rows that a seed decides, comparable across databases.
QByteArray digest(db::Connection &connection)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const std::pair<QString, QStringList> tables[] = {
        {QStringLiteral("Select * from Equip Order By IdRegEq"),
         {QStringLiteral("ApTpEq"), QStringLiteral("ActivoEq"), QStringLiteral("DataUltVist"),
          QStringLiteral("DesigEq"), QStringLiteral("CodFab")}},
        {QStringLiteral("Select * from Historial Order By IdRegHis"),
         {QStringLiteral("ApEquipHis"), QStringLiteral("ApQuestaoHis"), QStringLiteral("DataHis"),
          QStringLiteral("Resposta"), QStringLiteral("RespTxt"), QStringLiteral("SitParaResolv")}},
        {QStringLiteral("Select * from EquipProcVal Order By IdRegVal"),
         {QStringLiteral("ApEqVal"), QStringLiteral("ApProcVal"), QStringLiteral("DataValidade")}},
        {QStringLiteral("Select * from FotosObr Order By IdRegFt"),
         {QStringLiteral("ApEqObrFt"), QStringLiteral("DataFt"), QStringLiteral("FotoFt")}},
    };
    // Only the listed columns are hashed, row by row in id order. A '|' follows each value, so
    // "ab" then "c" hashes differently from "a" then "bc".
    for (const auto &[sql, fields] : tables) {
        db::Query q(&connection);
        q.addSql(sql);
        q.open();
        for (int r = 0; r < q.recordCount(); ++r)
            for (const QString &f : fields) {
                const QVariant v = q.value(r, f);
                // Date-times are hashed in ISO form with milliseconds, so two databases whose
                // stamps differ below the second give different digests.
                hash.addData(v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs).toUtf8()
                                                                : v.toString().toUtf8());
                hash.addData("|");
            }
    }
    return hash.result();
}

class FixturesTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it provides connection(). The schema is set next,
        // before build writes anything.
        DatabaseTest::SetUp();
        connection().setSchema(&tarneloSchema());
        m_summary = sitebuilder::build(connection(), smallSpec(7));
    }

    qint64 count(const QString &sql) { return scalar(connection(), sql); }
    const sitebuilder::Summary &summary() const { return m_summary; }

private:
    sitebuilder::Summary m_summary;
};

TEST_P(FixturesTest, SummaryCountsTheRowsWritten)
{
    const std::pair<const char *, qint64> tables[] = {
        {"Instalacao", summary().installations},
        {"Equip", summary().equipment},
        {"EquipProcVal", summary().validityRecords},
        {"VistForm", summary().forms},
        {"Roteiro", summary().routes},
        {"EquipRot", summary().routeEntries},
        {"Obras", summary().works},
        {"Historial", summary().answers},
        {"FotosVst", summary().photos},
        {"HistorialObr", summary().worksAnswers},
        {"FotosObr", summary().worksPhotos},
    };
    for (const auto &[table, expected] : tables)
        EXPECT_EQ(count(QStringLiteral("Select Count(*) AS N from ") + QString::fromLatin1(table)), expected) << table;
    // Besides matching the tables, the summary's own figures are fixed by the spec: 2
    // installations and 2 × 30 = 60 equipment.
    EXPECT_EQ(summary().installations, 2);
    EXPECT_EQ(summary().equipment, 60);
    EXPECT_GT(summary().photos, 0);
    EXPECT_GT(summary().worksPhotos, 0);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) AS N from InstQuest Where ApIdInstIQ = 2")), 45);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) AS N from GrpInst Where ApGrp = 1")), 2);
}

TEST_P(FixturesTest, StampsFollowTheFieldClientsInvariants)
{
    const std::pair<const char *, const char *> mustBeNone[] = {
        {"the newest inspection carries DataUltVist",
         "Select Count(*) AS N from Equip Where DataUltVist IS NOT NULL AND NOT EXISTS "
         "(Select 1 from Historial Where ApEquipHis = IdRegEq AND DataHis = DataUltVist)"},
        {"no answer is newer than DataUltVist",
         "Select Count(*) AS N from Historial, Equip Where ApEquipHis = IdRegEq AND "
         "(DataUltVist IS NULL OR DataHis > DataUltVist)"},
        {"an answer belongs to its equipment's installation",
         "Select Count(*) AS N from Historial, Equip Where ApEquipHis = IdRegEq AND ApIdInstHis <> ApIdInstEq"},
        {"an answer's question is of its equipment's type",
         "Select Count(*) AS N from Historial, Equip, Questoes Where ApEquipHis = IdRegEq AND "
         "ApQuestaoHis = IdRegQst AND ApIdTpEqQst <> ApTpEq"},
        {"a photograph carries the stamp of an inspection",
         "Select Count(*) AS N from FotosVst Where NOT EXISTS "
         "(Select 1 from Historial Where ApEquipHis = ApEqObrFt AND DataHis = DataFt)"},
        {"a works photograph carries the stamp of an inspection",
         "Select Count(*) AS N from FotosObr Where NOT EXISTS "
         "(Select 1 from HistorialObr Where ApObra = ApEqObrFt AND DataHisObr = DataFt)"},
        {"a work's newest inspection carries DataUltVist",
         "Select Count(*) AS N from Obras Where DataUltVist IS NOT NULL AND NOT EXISTS "
         "(Select 1 from HistorialObr Where ApObra = IdRegObr AND DataHisObr = DataUltVist)"},
        {"an equipment stands at most once on a route",
         "Select Count(*) AS N from EquipRot A, EquipRot B Where A.ApIdRotER = B.ApIdRotER AND "
         "A.ApIdEqER = B.ApIdEqER AND A.IdRegER < B.IdRegER"},
        {"inactive equipment is on no route",
         "Select Count(*) AS N from EquipRot, Equip Where ApIdEqER = IdRegEq AND ActivoEq = 0"},
        {"new equipment is exchanged with none", "Select Count(*) AS N from Equip Where ApIdEqTroca IS NULL"},
    };
    // Each statement counts the rows that break the rule in its label, so every count must be 0.
    // The label is streamed so that a failure names the rule.
    for (const auto &[what, sql] : mustBeNone)
        EXPECT_EQ(count(QString::fromLatin1(sql)), 0) << what;

    // One stamp per inspection: each inspection answers every question of its type once.
    db::Query q(&connection());
    // Grouping answers by equipment and stamp gives one group per inspection. ApTpEq is in the
    // grouping only so it can be read; it comes from Equip, so it holds one value per equipment.
    q.addSql(QStringLiteral("Select ApTpEq, ApEquipHis, DataHis, Count(*) AS N from Historial, Equip "
                            "Where ApEquipHis = IdRegEq Group By ApTpEq, ApEquipHis, DataHis"));
    q.open();
    EXPECT_EQ(q.recordCount(), summary().inspections);
    for (int r = 0; r < q.recordCount(); ++r) {
        const reference::QuestionRange range = reference::questionRange(q.value(r, QStringLiteral("ApTpEq")).toInt());
        // Question ranges are inclusive: a type whose questions run from 10 to 24 needs 15 answers
        // in each of its inspections.
        EXPECT_EQ(q.value(r, QStringLiteral("N")).toInt(), range.last - range.first + 1);
    }
}

TEST_P(FixturesTest, SomeEquipmentHasOpenProblemsInItsLastInspection)
{
    db::Query q(&connection());
    // Finds the active equipment of installation 1 that has an answer left to resolve dated at or
    // after DataUltVist. By the invariants checked above, that answer belongs to the equipment's
    // newest inspection.
    for (const char *line : {"Select * from Equip Where ActivoEq = 1 AND ApIdInstEq = :PAR_ID_INST ",
                             "AND IdRegEq IN ( Select DISTINCT ApEquipHis from Historial where ",
                             "SitParaResolv = 1 AND ", "DataHis >= DataUltVist ", ")"})
        q.addSql(QString::fromLatin1(line));
    q.setInt(QStringLiteral("PAR_ID_INST"), 1);
    q.open();
    EXPECT_FALSE(q.isEmpty());
    EXPECT_GT(summary().openProblems, q.recordCount()) << "older inspections keep open problems too";
}

TEST_P(FixturesTest, ValidityEndsAtTheLastMomentOfItsDayAndPhotosAreJpegs)
{
    db::Query v(&connection());
    v.addSql(QStringLiteral("Select * from EquipProcVal"));
    v.open();
    ASSERT_GT(v.recordCount(), 0);
    for (int r = 0; r < v.recordCount(); ++r) {
        // Both validity dates must carry 23:59:59 with 99 milliseconds as their time of day.
        EXPECT_EQ(v.value(r, QStringLiteral("DataValidade")).toDateTime().time(), QTime(23, 59, 59, 99));
        EXPECT_EQ(v.value(r, QStringLiteral("DataValidAnt")).toDateTime().time(), QTime(23, 59, 59, 99));
    }
    db::Query p(&connection());
    p.addSql(QStringLiteral("Select * from FotosVst"));
    p.open();
    for (int r = 0; r < p.recordCount(); ++r) {
        QImage image;
        // Every visit photograph must decode as a JPEG of 64 by 48 pixels. That there is at least
        // one photograph is checked in SummaryCountsTheRowsWritten, not here.
        EXPECT_TRUE(image.loadFromData(p.value(r, QStringLiteral("FotoFt")).toByteArray(), "JPG"));
        EXPECT_EQ(image.size(), QSize(64, 48));
    }
}

// Runs every TEST_P above once for each backend the macro instantiates.
TARNELO_INSTANTIATE_BACKENDS(FixturesTest);

TEST(Fixtures, ASeedGivesTheSameRowsOnEveryBackend)
{
    // Uses three fresh databases. Seed 11 on SQLite and on PostgreSQL must give equal summaries
    // and digests, while seed 12 on a second SQLite must differ. This shows the digest depends on
    // the seed and not only on the backend.
    TestDatabase sqlite(Backend::SQLite, nullptr);
    TestDatabase postgres(Backend::PostgreSQL, nullptr);
    TestDatabase other(Backend::SQLite, nullptr);
    for (TestDatabase *d : {&sqlite, &postgres, &other})
        d->connection().setSchema(&tarneloSchema());
    const sitebuilder::Summary a = sitebuilder::build(sqlite.connection(), smallSpec(11));
    const sitebuilder::Summary b = sitebuilder::build(postgres.connection(), smallSpec(11));
    sitebuilder::build(other.connection(), smallSpec(12));
    EXPECT_EQ(a.answers, b.answers);
    EXPECT_EQ(a.photos, b.photos);
    EXPECT_EQ(digest(sqlite.connection()), digest(postgres.connection()));
    EXPECT_NE(digest(sqlite.connection()), digest(other.connection()));
}

}   // namespace
