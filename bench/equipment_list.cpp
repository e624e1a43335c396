// The equipment window at 100k equipment of one type and 1M answers, on SQLite
// and on PostgreSQL (the server of TARNELO_TEST_PG_HOST, _PORT, _USER and
// _PASSWORD; left out when they are absent):
//   Refresh     the list rebuilt and reopened, its grid model reset, the
//               answers of the current record shown (RefrescarEquip);
//   Statement   the database's own time for the list's statement: executed and
//               every row stepped through, each value read once;
//   Open        the list's query reopened alone (the data layer's share of Refresh);
//   Move        one move in the list: the answers statement of the new current
//               record and the grid filled from it.
//
//   build/bin/equipment_list [--benchmark_filter=...]

#include "BenchDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/SqlText.h"
#include "equipment/Extintores.h"
#include "logic/BulkInsert.h"
#include "logic/SchemaDescription.h"
#include "sitebuilder/SiteBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <iostream>
#include <map>
#include <memory>

namespace {

constexpr int kEquipment = 100'000;
constexpr int kAnswersPerEquipment = 10;   // two inspections of five questions: 1M answers

struct Bench;
using PerBackendBench = benchdb::PerBackend<Bench>;

// One backend's database with the data, a main window over it and an open
// equipment window of type 1.
struct Bench : benchdb::BenchDatabase {
    TFExtintores *window = nullptr;

    explicit Bench(const QString &backend) : BenchDatabase(backend)
    {
        fill();
        WindowContext context;
        context.connection = &connection;
        context.installation = {1, QStringLiteral("Instalação 1")};
        window = new TFExtintores(context, 1);
    }
    ~Bench() { delete window; }

    void fill()
    {
        benchdb::buildReferenceData(connection);
        const QDateTime last(QDate(2025, 3, 14), QTime(10, 30, 0, 250));
        connection.beginTransaction();
        {
            BulkInsert equipment(connection, QStringLiteral("Equip"),
                                 {QStringLiteral("ApIdInstEq"), QStringLiteral("ApTpEq"), QStringLiteral("ActivoEq"),
                                  QStringLiteral("DataUltVist"), QStringLiteral("DesigEq"), QStringLiteral("CodEquip"),
                                  QStringLiteral("Piso"), QStringLiteral("Obs"), QStringLiteral("ApIdEqTroca"),
                                  QStringLiteral("IdPosPlanta"), QStringLiteral("IdFicha"), QStringLiteral("CodFab"),
                                  QStringLiteral("Nivel")});
            for (int i = 1; i <= kEquipment; ++i)
                equipment.add({1, 1, 1, last.addSecs(-600LL * i),
                               QStringLiteral("Corredor do piso %1, posto %2").arg(i % 7).arg(i),
                               QStringLiteral("EXT-%1").arg(i), QStringLiteral("P%1").arg(i % 7),
                               QStringLiteral("nota %1").arg(i), 0, i, i % 10000, QString::number(100000 + i), i % 4});
            equipment.flush();
            BulkInsert answers(connection, QStringLiteral("Historial"),
                               {QStringLiteral("ApIdInstHis"), QStringLiteral("ApEquipHis"),
                                QStringLiteral("ApQuestaoHis"), QStringLiteral("DataHis"), QStringLiteral("Resposta"),
                                QStringLiteral("RespTxt"), QStringLiteral("IdUtiliz"),
                                QStringLiteral("SitParaResolv")});
            for (int i = 1; i <= kEquipment; ++i) {
                const QDateTime seen = last.addSecs(-600LL * i);
                for (int a = 0; a < kAnswersPerEquipment; ++a) {
                    const QDateTime when = a < kAnswersPerEquipment / 2 ? seen : seen.addDays(-30);
                    answers.add({1, i, 1 + a % (kAnswersPerEquipment / 2), when, 1 + (i + a) % 3, QString(),
                                 QStringLiteral("bombeiro %1").arg(i % 50), 0});
                }
            }
            answers.flush();
        }
        connection.commit();
    }
};

PerBackendBench bench([](const Bench &b) {
    return QStringLiteral("%1 equipment listed").arg(b.window->MSEquip.recordCount());
});

void Refresh(benchmark::State &state, const QString &backend)
{
    Bench &b = bench(backend);
    benchdb::measureRefresh(
        state, [&b] { b.window->RefrescarEquip(); }, b.window->MSEquip);
}

void Statement(benchmark::State &state, const QString &backend)
{
    Bench &b = bench(backend);
    const db::Query &list = b.window->MSEquip;
    const db::sqltext::PositionalSql sql = db::sqltext::toPositional(b.connection.dialect().translate(list.text()));
    QVariantList values;
    for (const QString &name : sql.names)
        values << list.param(name);
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q = b.connection.run(sql.text, values);
        const int columns = q.record().count();
        rows = 0;
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}

void Open(benchmark::State &state, const QString &backend)
{
    Bench &b = bench(backend);
    const db::Query::Handler afterScroll = b.window->MSEquip.afterScroll();
    b.window->MSEquip.setAfterScroll({});
    for (auto _ : state)
        b.window->MSEquip.refresh();
    b.window->MSEquip.setAfterScroll(afterScroll);
}

void Move(benchmark::State &state, const QString &backend)
{
    Bench &b = bench(backend);
    benchdb::measureMoves(state, b.window->MSEquip, b.window->SGQuestoes->sheet().rowCount() - 1);
}

}   // namespace

int main(int argc, char **argv)
{
    return benchdb::runPerBackend(argc, argv,
                                  {{"Refresh", Refresh}, {"Statement", Statement}, {"Open", Open}, {"Move", Move}},
                                  [] { bench.clear(); });
}
