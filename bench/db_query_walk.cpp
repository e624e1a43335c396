// Opening a query over 100k equipment rows on SQLite and walking it, against
// the sqlite3 command-line tool running the same statement on the same file.
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Script.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

constexpr int kRows = 100000;
const QString kSelect = QStringLiteral("Select * from Equip Where ApIdInstEq = 1 AND ActivoEq = 1 Order By IdRegEq");

const db::TableDef &equipTable()
{
    using db::ColumnType;
    static const db::TableDef table{
        QStringLiteral("Equip"),
        {{QStringLiteral("IdRegEq"), ColumnType::Key},
         {QStringLiteral("ApIdInstEq"), ColumnType::Integer},
         {QStringLiteral("ApTpEq"), ColumnType::Integer},
         {QStringLiteral("ActivoEq"), ColumnType::SmallInt},
         {QStringLiteral("DataUltVist"), ColumnType::DateTime},
         {QStringLiteral("DesigEq"), ColumnType::Text, 150},
         {QStringLiteral("CodEquip"), ColumnType::Text, 20},
         {QStringLiteral("Piso"), ColumnType::Text, 10},
         {QStringLiteral("Obs"), ColumnType::Memo},
         {QStringLiteral("ApIdEqTroca"), ColumnType::Integer},
         {QStringLiteral("IdPosPlanta"), ColumnType::Integer},
         {QStringLiteral("IdFicha"), ColumnType::Integer},
         {QStringLiteral("CodFab"), ColumnType::Text, 12},
         {QStringLiteral("Nivel"), ColumnType::SmallInt}},
        {{QStringLiteral("IxEquipInstTipo"),
          {QStringLiteral("ApIdInstEq"), QStringLiteral("ApTpEq"), QStringLiteral("ActivoEq")}}}};
    return table;
}

// One SQLite file with the rows, made once for all the benchmarks.
struct Fixture {
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("bench.db"));
    db::Schema schema{{equipTable()}};
    db::Connection connection;

    Fixture()
    {
        db::ConnectionSettings settings;
        settings.database = file;
        connection.setSettings(settings);
        connection.open();
        connection.setSchema(&schema);
        db::Script script(&connection);
        for (const QString &ddl : connection.dialect().createTable(equipTable())) {
            script.setSql(ddl);
            script.execute();
        }
        script.setSql(QStringLiteral(
                          "INSERT INTO Equip (ApIdInstEq, ApTpEq, ActivoEq, DataUltVist, DesigEq, CodEquip, Piso, Obs, "
                          "ApIdEqTroca, IdPosPlanta, IdFicha, CodFab, Nivel) "
                          "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                          "SELECT 1, 1 + x % 10, 1, printf('2024-%02d-%02d 10:%02d:%02d.%03d', 1 + x % 12, 1 + x % 28, "
                          "x % 60, x % 59, x % 1000), "
                          "'Extintor junto à porta ' || x, 'EXT-' || x, 'P' || (x % 9), "
                          "CASE WHEN x % 5 = 0 THEN 'verificado em obra' END, 0, x, x, 'F' || x, x % 3 FROM n")
                          .arg(kRows));
        script.execute();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void QueryOpenAndWalk(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        db::Query q(&f.connection);
        q.addSql(kSelect);
        q.open();
        qint64 sum = 0;
        for (q.first(); !q.eof(); q.next())
            sum += q.asInt(QStringLiteral("IdRegEq"));
        benchmark::DoNotOptimize(sum);
        if (q.recordCount() != kRows)
            state.SkipWithError("wrong row count");
    }
}

void QueryOpenAndReadEveryField(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        db::Query q(&f.connection);
        q.addSql(kSelect);
        q.open();
        const QStringList names = q.fieldNames();
        qsizetype size = 0;
        for (q.first(); !q.eof(); q.next())
            for (const QString &name : names)
                size += q.value(name).toString().size();
        benchmark::DoNotOptimize(size);
    }
}

void Sqlite3CommandLine(benchmark::State &state)
{
    Fixture &f = fixture();
    const std::string command = "sqlite3 '" + f.file.toStdString() + "' \"" + kSelect.toStdString() + "\" > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sqlite3 failed");
}

}   // namespace

BENCHMARK(QueryOpenAndWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(QueryOpenAndReadEveryField)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Sqlite3CommandLine)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
