// The configuration window at 10 forms of 100 routes each (1,000 routes),
// 100 entries on every route (100k entries) and 100k equipment of ten types,
// on SQLite and on PostgreSQL (the server of TARNELO_TEST_PG_HOST, _PORT, _USER
// and _PASSWORD; left out when they are absent):
//   FormMove    one move in the forms list: its routes rebuilt, then the
//               equipment of its first route (the chain's three lists);
//   RouteMove   one move in the routes list: the route's equipment rebuilt;
//   Available   the equipment that can be put on a route, under "Não inserido
//               num roteiro (act ou desact)", rebuilt.
//
//   build/bin/config_window [--benchmark_filter=...]

#include "BenchDatabase.h"
#include "db/Connection.h"
#include "logic/BulkInsert.h"
#include "works/ConfVistorias.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kForms = 10;
constexpr int kRoutesPerForm = 100;
constexpr int kEntriesPerRoute = 100;
constexpr int kEquipment = 100'000;
// Entries name the first 90% of the equipment, so that some is on no route.
constexpr int kOnRoutes = kEquipment * 9 / 10;

struct Bench {
    benchdb::BenchDatabase database;
    db::Connection &connection = database.connection;
    TFConfVistorias *window = nullptr;

    explicit Bench(const QString &backend) : database(backend)
    {
        benchdb::buildReferenceData(connection);
        fill();
        WindowContext context;
        context.connection = &connection;
        context.installation = {1, QStringLiteral("Instalação 1")};
        window = new TFConfVistorias(context);
        window->CBGestaoEqVist->click();
    }
    ~Bench() { delete window; }

    QString described() const
    {
        return QStringLiteral("%1 forms, %2 routes and %3 entries listed")
            .arg(window->MSVst.recordCount())
            .arg(window->MSQRot.recordCount())
            .arg(window->MSEquipRot.recordCount());
    }

    void fill()
    {
        const QDateTime last(QDate(2025, 3, 14), QTime(10, 30, 0, 250));
        connection.beginTransaction();
        {
            BulkInsert equipment(connection, QStringLiteral("Equip"),
                                 {QStringLiteral("ApIdInstEq"), QStringLiteral("ApTpEq"), QStringLiteral("ActivoEq"),
                                  QStringLiteral("DataUltVist"), QStringLiteral("DesigEq"), QStringLiteral("CodEquip"),
                                  QStringLiteral("Piso"), QStringLiteral("ApIdEqTroca")});
            for (int i = 1; i <= kEquipment; ++i)
                equipment.add({1, 1 + i % 10, 1, last.addSecs(-600LL * i),
                               QStringLiteral("Corredor do piso %1, posto %2").arg(i % 7).arg(i),
                               QStringLiteral("EQ-%1").arg(i), QStringLiteral("P%1").arg(i % 7), 0});
            equipment.flush();
            BulkInsert forms(connection, QStringLiteral("VistForm"),
                             {QStringLiteral("ApIdInstVst"), QStringLiteral("ActivaVst"), QStringLiteral("DesigVst"),
                              QStringLiteral("PosVF")});
            for (int f = 1; f <= kForms; ++f)
                forms.add({1, 1, QStringLiteral("Vistoria %1").arg(f), f});
            forms.flush();
            BulkInsert routes(connection, QStringLiteral("Roteiro"),
                              {QStringLiteral("ApIdInstRt"), QStringLiteral("ApIdVistRt"), QStringLiteral("ActivoRt"),
                               QStringLiteral("Pos"), QStringLiteral("DesigRot")});
            for (int r = 0; r < kForms * kRoutesPerForm; ++r)
                routes.add(
                    {1, 1 + r / kRoutesPerForm, 1, 10 * (r % kRoutesPerForm), QStringLiteral("Roteiro %1").arg(r + 1)});
            routes.flush();
            BulkInsert entries(connection, QStringLiteral("EquipRot"),
                               {QStringLiteral("ApIdInstER"), QStringLiteral("ApIdVistER"), QStringLiteral("ApIdRotER"),
                                QStringLiteral("ApIdEqER"), QStringLiteral("PosER")});
            for (int r = 0; r < kForms * kRoutesPerForm; ++r)
                for (int k = 0; k < kEntriesPerRoute; ++k)
                    entries.add({1, 1 + r / kRoutesPerForm, r + 1, 1 + (r * kEntriesPerRoute + k) % kOnRoutes, 10 * k});
            entries.flush();
        }
        connection.commit();
    }
};

benchdb::PerBackend<Bench> bench([](const Bench &b) { return b.described(); });

void FormMove(benchmark::State &state, const QString &backend)
{
    Bench &b = bench(backend);
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % kForms;
        b.window->MSVst.moveTo(row);
    }
    state.counters["routes"] = b.window->MSQRot.recordCount();
    state.counters["entries"] = b.window->MSEquipRot.recordCount();
}

void RouteMove(benchmark::State &state, const QString &backend)
{
    Bench &b = bench(backend);
    int row = 0;
    for (auto _ : state) {
        row = (row + 37) % kRoutesPerForm;
        b.window->MSQRot.moveTo(row);
    }
    state.counters["entries"] = b.window->MSEquipRot.recordCount();
}

void Available(benchmark::State &state, const QString &backend)
{
    Bench &b = bench(backend);
    for (auto _ : state)
        b.window->RefrescarEquipDisponivel();
    state.counters["rows"] = b.window->MSEquip.recordCount();
}

}   // namespace

int main(int argc, char **argv)
{
    return benchdb::runPerBackend(argc, argv,
                                  {{"FormMove", FormMove}, {"RouteMove", RouteMove}, {"Available", Available}},
                                  [] { bench.clear(); });
}
