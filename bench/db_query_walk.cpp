// The data layer against its peers, each figure a ratio measured in one run
// with the two sides alternating, over --rounds runs (min / median / max):
//  - SQLite, in one process: open a list of 100k equipment rows and read every
//    field through db::Query, against sqlite3's own interface stepping the same
//    statement and reading every column as text;
//  - SQLite, whole processes: this program opening and walking the list
//    (`db_query_walk --walk FILE`), against the sqlite3 command line printing
//    the same statement to /dev/null; wall time and peak memory of each child;
//  - PostgreSQL (when the TARNELO_TEST_PG_* variables name a server), a cursor
//    move of the equipment list, whose after-scroll handler opens the answers
//    of the new current record as the equipment window does, against libpq
//    executing the same prepared statement (one round trip per move), and
//    Qt's PostgreSQL driver alone with its statement prepared once.
#include "BenchDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Script.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <libpq-fe.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <vector>

// The process environment, handed to posix_spawn so each child runs with this process's variables,
// TZ included.
extern char **environ;

namespace {

// The rows makeSqliteFile creates; the --walk child fails unless the layer reads exactly this
// many.
constexpr int kRows = 100000;
// One statement for all SQLite sides: every row made has installation 1 and active 1, so all kRows
// rows match.
const QString kSelect = QStringLiteral("Select * from Equip Where ApIdInstEq = 1 AND ActivoEq = 1 Order By IdRegEq");

using db::ColumnType;

// Equip with its 14 columns, built once as a function-local static, plus an index on installation,
// type and active.
const db::TableDef &equipTable()
{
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

// The answers table, with an index over installation, equipment and date, the columns the answers
// statement filters and sorts by.
const db::TableDef &answersTable()
{
    static const db::TableDef table{
        QStringLiteral("Historial"),
        {{QStringLiteral("IdRegHis"), ColumnType::Key},
         {QStringLiteral("ApIdInstHis"), ColumnType::Integer},
         {QStringLiteral("ApEquipHis"), ColumnType::Integer},
         {QStringLiteral("ApQuestaoHis"), ColumnType::Integer},
         {QStringLiteral("DataHis"), ColumnType::DateTime},
         {QStringLiteral("Resposta"), ColumnType::SmallInt},
         {QStringLiteral("RespTxt"), ColumnType::Text, 200},
         {QStringLiteral("IdUtiliz"), ColumnType::Text, 30}},
        {{QStringLiteral("IxHistorialEquip"),
          {QStringLiteral("ApIdInstHis"), QStringLiteral("ApEquipHis"), QStringLiteral("DataHis")}}}};
    return table;
}

// 0 gives the questions table; any other value gives the per-installation question links.
const db::TableDef &questionTables(int which)
{
    static const db::TableDef questions{QStringLiteral("Questoes"),
                                        {{QStringLiteral("IdRegQst"), ColumnType::Key},
                                         {QStringLiteral("ActivaQst"), ColumnType::SmallInt},
                                         {QStringLiteral("Questao"), ColumnType::Text, 200}},
                                        {}};
    static const db::TableDef perInstallation{QStringLiteral("InstQuest"),
                                              {{QStringLiteral("IdRegIQ"), ColumnType::Key},
                                               {QStringLiteral("ApIdInstIQ"), ColumnType::Integer},
                                               {QStringLiteral("ApQuestIQ"), ColumnType::Integer}},
                                              {}};
    return which == 0 ? questions : perInstallation;
}

// The answers statement of the equipment window, as its answers grid writes it.
QStringList answersLines()
{
    // Written with TOP 13; the libpq side writes the same statement with LIMIT 13. PAR_ID_INST
    // appears twice and is bound once by name.
    return {QStringLiteral("Select TOP 13 * from Historial Where "),
            QStringLiteral("ApIdInstHis = :PAR_ID_INST AND "),
            QStringLiteral("ApEquipHis = :PAR_ID_EQUIP AND "),
            QStringLiteral("ApQuestaoHis IN ( SELECT IdRegQst FROM InstQuest, Questoes "),
            QStringLiteral(" WHERE ActivaQst = 1 AND ApIdInstIQ =:PAR_ID_INST AND IdRegQst = ApQuestIQ"),
            QStringLiteral(") "),
            QStringLiteral("Order By DataHis desc, ApQuestaoHis asc")};
}

// The dialect may give several statements for one table, each run on its own.
void createTables(db::Connection &connection, const std::vector<const db::TableDef *> &tables)
{
    db::Script script(&connection);
    for (const db::TableDef *table : tables)
        for (const QString &ddl : connection.dialect().createTable(*table)) {
            script.setSql(ddl);
            script.execute();
        }
}

// One printed line: its label, its unit and one value per round.
struct Figures {
    const char *name;
    const char *unit;
    std::vector<double> values;
};

void print(const Figures &f)
{
    // Sorted copy; the median is v[size / 2], the middle for odd counts (index 3 of the default 7
    // rounds) and the upper middle for even ones.
    std::vector<double> v = f.values;
    std::sort(v.begin(), v.end());
    std::printf("  %-44s min %9.3f  median %9.3f  max %9.3f %s\n", f.name, v.front(), v[v.size() / 2], v.back(),
                f.unit);
}

// Wall time of one call in seconds, from the nanosecond timer.
double seconds(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e9;
}

// --- SQLite ----------------------------------------------------------------------------------

void makeSqliteFile(const QString &file)
{
    // Only Equip exists in this file.
    db::Schema schema{{equipTable()}};
    db::Connection connection;
    db::ConnectionSettings settings;
    settings.database = file;
    connection.setSettings(settings);
    connection.open();
    connection.setSchema(&schema);
    createTables(connection, {&equipTable()});
    db::Script script(&connection);
    // A recursive series 1..kRows makes the rows in one statement; x = 25 gives type 6 and the
    // moment '2024-02-26 10:25:25.025', and only every fifth row has an Obs, the rest NULL.
    script.setSql(
        QStringLiteral("INSERT INTO Equip (ApIdInstEq, ApTpEq, ActivoEq, DataUltVist, DesigEq, CodEquip, Piso, Obs, "
                       "ApIdEqTroca, IdPosPlanta, IdFicha, CodFab, Nivel) "
                       "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                       "SELECT 1, 1 + x % 10, 1, printf('2024-%02d-%02d 10:%02d:%02d.%03d', 1 + x % 12, 1 + x % 28, "
                       "x % 60, x % 59, x % 1000), "
                       "'Extintor junto à porta ' || x, 'EXT-' || x, 'P' || (x % 9), "
                       "CASE WHEN x % 5 = 0 THEN 'verificado em obra' END, 0, x, x, 'F' || x, x % 3 FROM n")
            .arg(kRows));
    script.execute();
}

// What one layer walk leaves: a sum over every value read, the rows and the memory the query holds
// for them.
struct LayerWalk {
    qint64 checksum = 0;
    qint64 bytesHeld = 0;
    int rows = 0;
};

// Opens the list through the data layer and reads every field of every row in its type.
LayerWalk walkThroughLayer(const QString &file)
{
    static const db::Schema schema{{equipTable()}};
    db::Connection connection;
    db::ConnectionSettings settings;
    settings.database = file;
    connection.setSettings(settings);
    connection.open();
    connection.setSchema(&schema);
    db::Query q(&connection);
    q.addSql(kSelect);
    q.open();
    LayerWalk walk;
    const QStringList names = q.fieldNames();
    // Every field of every row is read by name: texts add their length, date-times their
    // milliseconds, any other value its integer.
    for (q.first(); !q.eof(); q.next())
        for (const QString &name : names) {
            const QVariant v = q.value(name);
            switch (v.metaType().id()) {
            case QMetaType::QString: walk.checksum += static_cast<const QString *>(v.constData())->size(); break;
            case QMetaType::QDateTime:
                walk.checksum += static_cast<const QDateTime *>(v.constData())->time().msec();
                break;
            default: walk.checksum += v.toLongLong();
            }
        }
    // Row count and held bytes are taken after the walk, for the row check and the per-row memory
    // figure.
    walk.rows = q.recordCount();
    walk.bytesHeld = q.bytesHeld();
    return walk;
}

// sqlite3's own walk: the same statement stepped, every column read as text.
qint64 walkThroughSqlite(const QString &file)
{
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    const QByteArray sql = kSelect.toUtf8();
    sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr);
    qint64 checksum = 0;
    const int columns = sqlite3_column_count(statement);
    // Each column is converted to text, then its byte length summed; a NULL column adds 0.
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c) {
            sqlite3_column_text(statement, c);
            checksum += sqlite3_column_bytes(statement, c);
        }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return checksum;
}

struct Child {
    double seconds;
    double peakMiB;
};

// Runs a program through GNU time, which reports its peak memory: a child
// spawned straight from this (large) process would count this process's peak
// as its own.
Child runChild(const QString &peakFile, std::vector<std::string> args)
{
    // GNU time writes the child's peak resident size in KiB to peakFile; with the five words
    // prepended the measured program is args[5], which the failure message names.
    args.insert(args.begin(), {"/usr/bin/time", "-f", "%M", "-o", peakFile.toStdString()});
    std::vector<char *> argv;
    // argv points into the strings of args, which outlive the spawn.
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to /dev/null, so the sqlite3 command line's printing is
    // done but not shown.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    // A child that cannot start ends this whole program.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    // The time runs from before the spawn to the child's end, start-up and /usr/bin/time included.
    waitpid(pid, &status, 0);
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    posix_spawn_file_actions_destroy(&actions);
    QFile peak(peakFile);
    // A failed child (the --walk child returns 1 on a wrong row count) or a missing peak file ends
    // the program.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !peak.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s failed\n", args[5].c_str());
        std::exit(1);
    }
    // KiB to MiB: a peak of 51200 gives 50.0.
    return {elapsed, peak.readAll().trimmed().toDouble() / 1024.0};
}

// One file made once and read by both sides; within each round the layer runs and then sqlite3, so
// both meet the same conditions, and a wrong row count ends the program.
void benchSqlite(const QString &self, int rounds)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("bench.db"));
    makeSqliteFile(file);

    std::printf("SQLite, %d rows of Equip (14 fields), %d rounds, sides alternating\n", kRows, rounds);
    Figures layer{"in process: data layer open + read every field", "s", {}},
        own{"in process: sqlite3 step + column_text", "s", {}}, ratio{"in process: ratio layer / sqlite3", "x", {}};
    Figures perRow{"data layer: memory held per row", "bytes", {}};
    for (int r = 0; r < rounds; ++r) {
        LayerWalk walk;
        const double ours = seconds([&] { walk = walkThroughLayer(file); });
        const double theirs = seconds([&] { walkThroughSqlite(file); });
        if (walk.rows != kRows) {
            std::fprintf(stderr, "wrong row count %d\n", walk.rows);
            std::exit(1);
        }
        layer.values.push_back(ours);
        own.values.push_back(theirs);
        ratio.values.push_back(ours / theirs);
        // The layer's held bytes divided by its rows.
        perRow.values.push_back(double(walk.bytesHeld) / walk.rows);
    }
    for (const Figures *f : {&layer, &own, &ratio, &perRow})
        print(*f);

    Figures program{"whole process: db_query_walk --walk", "s", {}},
        cli{"whole process: sqlite3 FILE SELECT > /dev/null", "s", {}}, processRatio{"whole process: ratio", "x", {}},
        programMiB{"whole process: db_query_walk peak", "MiB", {}}, cliMiB{"whole process: sqlite3 peak", "MiB", {}},
        memoryRatio{"whole process: peak memory ratio", "x", {}};
    for (int r = 0; r < rounds; ++r) {
        // The same peak file serves every child; time -o rewrites it, so each read gives the child
        // just run.
        const QString peak = folder.filePath(QStringLiteral("peak"));
        // This program again, taking main's --walk branch.
        const Child ours = runChild(peak, {self.toStdString(), "--walk", file.toStdString()});
        const Child theirs = runChild(peak, {"/usr/bin/sqlite3", file.toStdString(), kSelect.toStdString()});
        program.values.push_back(ours.seconds);
        cli.values.push_back(theirs.seconds);
        processRatio.values.push_back(ours.seconds / theirs.seconds);
        programMiB.values.push_back(ours.peakMiB);
        cliMiB.values.push_back(theirs.peakMiB);
        memoryRatio.values.push_back(ours.peakMiB / theirs.peakMiB);
    }
    for (const Figures *f : {&program, &cli, &processRatio, &programMiB, &cliMiB, &memoryRatio})
        print(*f);
}

// --- PostgreSQL --------------------------------------------------------------------------------

constexpr int kEquipment = 200;
// 200 equipment with 40 answers each, 8,000 answers, over 12 questions all linked to installation
// 1.
constexpr int kAnswersPerEquipment = 40;
constexpr int kQuestions = 12;

void fillAnswers(db::Connection &connection)
{
    createTables(connection, {&equipTable(), &answersTable(), &questionTables(0), &questionTables(1)});
    db::Script script(&connection);
    // Answer a of each equipment goes to question 1 + a % 12 at 2024-01-01 plus a hours, so every
    // equipment has the same 40 moments; ANALYZE last gives the planner statistics of the filled
    // tables.
    for (const QString &sql :
         {QStringLiteral("INSERT INTO Equip (ApIdInstEq, ApTpEq, ActivoEq, DesigEq, CodEquip) "
                         "SELECT 1, 1, 1, 'Extintor ' || x, 'EXT-' || x FROM generate_series(1, %1) x")
              .arg(kEquipment),
          QStringLiteral("INSERT INTO Questoes (ActivaQst, Questao) "
                         "SELECT 1, 'Questão ' || x FROM generate_series(1, %1) x")
              .arg(kQuestions),
          QStringLiteral("INSERT INTO InstQuest (ApIdInstIQ, ApQuestIQ) SELECT 1, IdRegQst FROM Questoes"),
          QStringLiteral("INSERT INTO Historial (ApIdInstHis, ApEquipHis, ApQuestaoHis, DataHis, Resposta, RespTxt, "
                         "IdUtiliz) SELECT 1, e, 1 + a % %1, timestamp '2024-01-01' + a * interval '1 hour', a % 3, "
                         "'Resposta ' || a, 'inspector' FROM generate_series(1, %2) e, generate_series(1, %3) a")
              .arg(kQuestions)
              .arg(kEquipment)
              .arg(kAnswersPerEquipment),
          QStringLiteral("ANALYZE")}) {
        script.setSql(sql);
        script.execute();
    }
}

void benchPostgres(int rounds)
{
    // Nothing is measured without a named PostgreSQL server.
    if (!benchdb::backends().contains(QStringLiteral("PostgreSQL")))
        return;
    const db::Schema schema{{equipTable(), answersTable(), questionTables(0), questionTables(1)}};
    // The throw-away database lives until this function returns and is then dropped.
    benchdb::BenchDatabase database(QStringLiteral("PostgreSQL"));
    db::Connection &connection = database.connection;
    connection.setSchema(&schema);
    fillAnswers(connection);

    // The window's list and its after-scroll handler.
    db::Query list(&connection), answers(&connection);
    // Unlike kSelect, this list does not filter on active.
    list.addSql(QStringLiteral("Select * from Equip Where ApIdInstEq = 1 Order By IdRegEq"));
    list.open();
    qint64 answered = 0;
    // Run on each move of the list: closes the answers, rebuilds their statement line by line,
    // binds installation 1 and the current equipment, reopens it and adds its rows, 13 of the 40
    // per equipment, to answered.
    list.setAfterScroll([&] {
        answers.close();
        answers.clearSql();
        for (const QString &line : answersLines())
            answers.addSql(line);
        answers.setInt(QStringLiteral("PAR_ID_INST"), 1);
        answers.setInt(QStringLiteral("PAR_ID_EQUIP"), list.asInt(QStringLiteral("IdRegEq")));
        answers.open();
        answered += answers.recordCount();
    });

    // libpq alone: the same statement prepared once, one execution per move.
    const db::ConnectionSettings &settings = database.pg->settings();
    // These byte arrays hold the UTF-8 texts that the pointers in values use while connecting.
    const QByteArray host = settings.server.toUtf8(), port = QByteArray::number(settings.port),
                     user = settings.user.toUtf8(), password = settings.password.toUtf8(),
                     name = settings.database.toUtf8();
    const char *keywords[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char *values[] = {host.constData(),     port.constData(), user.constData(),
                            password.constData(), name.constData(), nullptr};
    PGconn *pq = PQconnectdbParams(keywords, values, 0);
    const QString positional = QStringLiteral(
        "Select * from Historial Where ApIdInstHis = $1 AND ApEquipHis = $2 AND ApQuestaoHis IN ( SELECT "
        "IdRegQst FROM InstQuest, Questoes WHERE ActivaQst = 1 AND ApIdInstIQ = $1 AND IdRegQst = ApQuestIQ) "
        "Order By DataHis desc, ApQuestaoHis asc LIMIT 13");
    // The prepared statement stays on the session as "answers"; only the result of preparing is
    // freed.
    PQclear(PQprepare(pq, "answers", positional.toUtf8().constData(), 2, nullptr));
    auto libpqMoves = [&] {
        // One round trip per equipment 1 to 200, adding the length of every field returned.
        for (int e = 1; e <= kEquipment; ++e) {
            const QByteArray equipment = QByteArray::number(e);
            const char *values[] = {"1", equipment.constData()};
            PGresult *result = PQexecPrepared(pq, "answers", 2, values, nullptr, nullptr, 0);
            for (int row = 0; row < PQntuples(result); ++row)
                for (int field = 0; field < PQnfields(result); ++field)
                    answered += PQgetlength(result, row, field);
            PQclear(result);
        }
    };
    // Qt's PostgreSQL driver alone, its statement prepared once: the way the layer read before it went to libpq.
    QSqlQuery qt(connection.database());
    // Rows are read forward only, so the driver keeps no earlier ones.
    qt.setForwardOnly(true);
    // $1 is replaced at both places, then $2, leaving three marks in the order bound below.
    QString marks = positional;
    marks.replace(QLatin1String("$1"), QLatin1String("?")).replace(QLatin1String("$2"), QLatin1String("?"));
    if (!qt.prepare(marks)) {
        std::fprintf(stderr, "%s\n", qPrintable(qt.lastError().text()));
        std::exit(1);
    }
    auto qtMoves = [&] {
        for (int e = 1; e <= kEquipment; ++e) {
            qt.bindValue(0, 1);   // the marks in order: installation, equipment, installation
            qt.bindValue(1, e);
            qt.bindValue(2, 1);
            if (!qt.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(qt.lastError().text()));
                std::exit(1);
            }
            // Eight is the column count of Historial as answersTable defines it.
            while (qt.next())
                for (int field = 0; field < 8; ++field)
                    answered += qt.value(field).toString().size();
        }
    };
    // first() and the 199 next() reach each of the 200 records once; the figures divide by
    // kEquipment as one move each.
    auto layerMoves = [&] {
        list.first();
        for (int e = 1; e < kEquipment; ++e)
            list.next();
    };

    std::printf("PostgreSQL, a cursor move over %d equipment (answers of the new record: %d of %d each), "
                "%d rounds, sides alternating\n",
                kEquipment, 13, kAnswersPerEquipment, rounds);
    Figures ours{"per move: data layer (after-scroll opens answers)", "ms", {}},
        theirs{"per move: libpq PQexecPrepared, every field", "ms", {}},
        ratio{"per move: ratio layer / libpq", "x", {}}, driver{"per move: QPSQL alone, prepared once", "ms", {}},
        driverRatio{"per move: ratio QPSQL alone / libpq", "x", {}};
    layerMoves();   // warm both
    libpqMoves();
    for (int r = 0; r < rounds; ++r) {
        // Milliseconds per move: a round of 0.5 s over 200 moves gives 2.5.
        const double a = seconds(layerMoves) * 1000 / kEquipment;
        const double b = seconds(libpqMoves) * 1000 / kEquipment;
        const double c = seconds(qtMoves) * 1000 / kEquipment;
        ours.values.push_back(a);
        theirs.values.push_back(b);
        ratio.values.push_back(a / b);
        driver.values.push_back(c);
        driverRatio.values.push_back(c / b);
    }
    for (const Figures *f : {&ours, &theirs, &ratio, &driver, &driverRatio})
        print(*f);
    // The libpq connection is closed before the function's objects go and the database is dropped.
    PQfinish(pq);
}

}   // namespace

int main(int argc, char **argv)
{
    // As the program's main() does: glibc then reads the time zone once.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // Needed for the database driver plugins and for applicationFilePath.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child mode runChild spawns: one walk, exit status 0 only when all kRows rows were read.
    if (args.size() == 3 && args[1] == QLatin1String("--walk")) {
        const LayerWalk walk = walkThroughLayer(args[2]);
        return walk.rows == kRows ? 0 : 1;
    }
    const qsizetype roundsAt = args.indexOf(QStringLiteral("--rounds"));
    // "--rounds N" sets the rounds, 7 otherwise; roundsAt > 0 skips the program name at index 0.
    const int rounds = roundsAt > 0 && roundsAt + 1 < args.size() ? args[roundsAt + 1].toInt() : 7;
    // This program's own path is what the whole-process rounds spawn with --walk.
    benchSqlite(QCoreApplication::applicationFilePath(), rounds);
    benchPostgres(rounds);
    return 0;
}
