// The users screen on SQLite with 10,000 users in one installation:
//   Keystroke   one change of the name search: the list rebuilt, reopened and
//               its grid reset, as at every key the user types (a one-letter
//               search, which matches most names, and a two-letter one);
//   Insert      a new user and his link in one transaction, argon2id hash included;
//   Hash        the hash alone (the cost the insert and a password change pay on purpose).
//
//   build/bin/users_screen [--benchmark_filter=...]

#include "BenchDatabase.h"
#include "admin/ParUtilizadores.h"
#include "admin/logic/UsersWrite.h"
#include "db/Connection.h"
#include "logic/BulkInsert.h"
#include "logic/PasswordHash.h"
#include "logic/SchemaDescription.h"
#include "sitebuilder/SiteBuilder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kUsers = 10'000;

struct Site : benchdb::BenchDatabase {
    std::unique_ptr<TFParUtilizadores> window;

    Site() : BenchDatabase(QStringLiteral("SQLite"))
    {
        benchdb::buildReferenceData(connection);
        const QString hash = passwordhash::hash(QStringLiteral("abcd"));
        {
            BulkInsert users(
                connection, QStringLiteral("Utilizadores"),
                {QStringLiteral("IdRegUtiliz"), QStringLiteral("NomeUtilizador"), QStringLiteral("Password")});
            BulkInsert links(connection, QStringLiteral("UtilizInst"),
                             {QStringLiteral("ApUtiliz"), QStringLiteral("ApInst"), QStringLiteral("Estado")});
            const char *first[] = {"Ana", "Bruno", "Carla", "Duarte", "Eva", "Filipe", "Gonçalo", "Helena"};
            for (int n = 1; n <= kUsers; ++n) {
                users.add({n, QString::fromUtf8(first[n % 8]) + QStringLiteral(" %1").arg(n), hash});
                links.add({n, 1, 1 + n % 2});
            }
            users.flush();
            links.flush();
        }
        WindowContext context;
        context.connection = &connection;
        context.installation = {1, QStringLiteral("Instalação 1")};
        context.administrator = true;
        context.userId = 1;
        window = std::make_unique<TFParUtilizadores>(context);
    }
};

Site &site()
{
    static Site s;
    return s;
}

void Keystroke(benchmark::State &state, const char *a, const char *b)
{
    TFParUtilizadores &w = *site().window;
    bool flip = false;
    for (auto _ : state) {
        w.EdProcuraUT->setText(QString::fromUtf8(flip ? a : b));
        flip = !flip;
    }
    state.counters["rows"] = w.MSQueryUtilizadores.recordCount();
}
BENCHMARK_CAPTURE(Keystroke, OneLetter, "a", "e")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, TwoLetters, "an", "ar")->Unit(benchmark::kMillisecond);

void Insert(benchmark::State &state)
{
    const users::Access admin{false, 1, 1, true, 1};
    int n = 0;
    for (auto _ : state)
        users::insertUser(site().connection, admin,
                          {QStringLiteral("Novo %1").arg(++n), QStringLiteral("Chave7"), QString(), 1});
}
BENCHMARK(Insert)->Unit(benchmark::kMillisecond);

void Hash(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(passwordhash::hash(QStringLiteral("Chave7")));
}
BENCHMARK(Hash)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    site().window.reset();
    benchmark::Shutdown();
    return 0;
}
