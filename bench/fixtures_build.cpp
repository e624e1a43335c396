// Building a benchmark database with the site builder on SQLite:
// 100k equipment and about a million answers (goal: under a minute).

#include "sitebuilder/SiteBuilder.h"

#include "db/Connection.h"
#include "logic/SchemaDescription.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times one build of the fixture database per iteration; the argument is the total equipment
// count.
void BM_FixturesBuildSqlite(benchmark::State &state)
{
    sitebuilder::Spec spec;
    spec.seed = 2015;
    spec.installations = 10;
    // Integer division spreads the argument over the installations: Arg(100000) gives 10,000 per
    // installation, 100,000 in all.
    spec.equipmentPerInstallation = int(state.range(0)) / spec.installations;
    spec.inspectionsPerEquipment = 2.35;   // about ten answers per equipment
    spec.worksPerInstallation = 50;
    sitebuilder::Summary made;
    for (auto _ : state) {
        // Each iteration gets a new, empty database file in its own temporary directory, made and
        // opened outside the timing; the directory is removed when the iteration ends.
        state.PauseTiming();
        QTemporaryDir dir;
        db::ConnectionSettings settings;
        settings.database = dir.filePath(QStringLiteral("bench.db"));
        db::Connection connection;
        connection.setSchema(&tarneloSchema());
        connection.setSettings(settings);
        connection.open();
        state.ResumeTiming();

        made = sitebuilder::build(connection, spec);

        // Closing is left out of the timing too.
        state.PauseTiming();
        connection.close();
        state.ResumeTiming();
    }
    // The counters report the last iteration's summary.
    state.counters["equipment"] = double(made.equipment);
    state.counters["answers"] = double(made.answers);
    state.counters["photos"] = double(made.photos);
    // kIsRate divides the rows written across all tables by the elapsed time.
    state.counters["rows/s"] =
        benchmark::Counter(double(made.equipment + made.validityRecords + made.routeEntries + made.answers + made.photos
                                  + made.worksAnswers + made.worksPhotos),
                           benchmark::Counter::kIsRate);
}
// One build per size, measured in wall-clock seconds.
BENCHMARK(BM_FixturesBuildSqlite)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);   // database drivers are plugins
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
