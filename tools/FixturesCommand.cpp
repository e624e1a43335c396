// tarnelo-fixtures: fills an empty database (a new SQLite file, an empty
// PostgreSQL or SQL Server database) with the schema, the reference data, the
// sample group, installation and users and, unless --reference-only (a real
// site: its own users, none with a password of the published sample), generated
// installations, equipment, validity records, routes, works, answers and photos
// (--sample-site: the sample of a first start, as the sample data file describes it).
// --check reads and checks the sample data file alone, touching no database,
// so that a set-up script can refuse it before it changes anything.

#include "sitebuilder/SiteBuilder.h"

#include "db/Connection.h"
#include "logic/PublishedPasswords.h"
#include "logic/SchemaDescription.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <exception>

namespace {

// One stdout stream shared by report and main, made on first use. Its destructor flushes it at
// exit, so main's lines are written even without an explicit flush.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Prints the counts of a generated build and the elapsed milliseconds. Only the generated path
// calls it.
void report(const sitebuilder::Summary &s, qint64 ms)
{
    out() << "instalações " << s.installations << ", equipamentos " << s.equipment << ", validades "
          << s.validityRecords << ", fichas " << s.forms << ", roteiros " << s.routes << ", equip. em roteiro "
          << s.routeEntries << ", obras " << s.works << '\n'
          << "vistorias " << s.inspections << ", respostas " << s.answers << " (" << s.openProblems
          << " por resolver), fotos " << s.photos << '\n'
          << "vistorias de obras " << s.worksInspections << ", respostas " << s.worksAnswers << ", fotos "
          << s.worksPhotos << '\n'
          << "tempo " << ms << " ms\n";
    // Flushes so the summary appears before connection.close() and main return.
    out().flush();
}

}   // namespace

// Reads the options and the optional sample data, and refuses any bad combination before touching
// a database. It then opens one connection and runs one of three builds: reference-only, sample
// site, or generated from the spec.
int main(int argc, char *argv[])
{
    // The sample's photographs are drawn, with text, which takes a GUI
    // application; the tool shows no window and runs where there is no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before parser.process(app) and before the photographs are drawn.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Cria uma base de dados de exemplo ou de ensaio. A password do servidor lê-se da variável "
                       "TARNELO_DB_PASSWORD."));
    parser.addHelpOption();
    const QCommandLineOption driver(QStringLiteral("driver"), QStringLiteral("sqlite, postgresql ou sqlserver"),
                                    QStringLiteral("driver"), QStringLiteral("sqlite"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("ficheiro SQLite (novo) ou base PostgreSQL (vazia)"),
                                      QStringLiteral("nome"));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("servidor PostgreSQL"),
                                    QStringLiteral("host"), QStringLiteral("localhost"));
    // Read only for PostgreSQL. The SQL Server branch sets no port.
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("porto PostgreSQL"), QStringLiteral("n"),
                                  QStringLiteral("5432"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("utilizador PostgreSQL"),
                                  QStringLiteral("nome"), QStringLiteral("tarnelo"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("semente"), QStringLiteral("n"),
                                  QStringLiteral("1"));
    const QCommandLineOption installations(QStringLiteral("installations"), QStringLiteral("instalações"),
                                           QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption equipment(QStringLiteral("equipment"), QStringLiteral("equipamentos por instalação"),
                                       QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption inspections(QStringLiteral("inspections"),
                                         QStringLiteral("vistorias por equipamento (média)"), QStringLiteral("x"),
                                         QStringLiteral("2"));
    const QCommandLineOption works(QStringLiteral("works"), QStringLiteral("obras por instalação"), QStringLiteral("n"),
                                   QStringLiteral("6"));
    const QCommandLineOption days(QStringLiteral("days"), QStringLiteral("dias de vistorias até hoje"),
                                  QStringLiteral("n"), QStringLiteral("30"));
    // Has no default: without it, data stays empty and the generated build uses only the spec.
    const QCommandLineOption sample(QStringLiteral("sample-data"),
                                    QStringLiteral("descrição dos dados de exemplo (grupo e utilizadores)"),
                                    QStringLiteral("ficheiro"));
    const QCommandLineOption referenceOnly(
        QStringLiteral("reference-only"),
        QStringLiteral("só o esquema, os dados de referência e o grupo, a instalação e "
                       "os utilizadores de --sample-data, os do site"));
    const QCommandLineOption sampleSite(QStringLiteral("sample-site"),
                                        QStringLiteral("o exemplo que um primeiro arranque mostra, descrito na secção "
                                                       "Exemplo de --sample-data"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("só lê e verifica --sample-data (com --reference-only ou "
                                                  "--sample-site), sem tocar em nenhuma base de dados"));
    const QCommandLineOption odbc(QStringLiteral("odbc-driver"), QStringLiteral("controlador ODBC (SQL Server)"),
                                  QStringLiteral("nome"), QStringLiteral("FreeTDS"));
    parser.addOptions({driver, database, server, port, user, seed, installations, equipment, inspections, works, days,
                       sample, referenceOnly, sampleSite, check, odbc});
    // Handles --help and unknown options by printing and exiting, so nothing below runs for them.
    parser.process(app);

    try {
        // Stays empty unless --sample-data is given.
        std::optional<setup::SampleData> data;
        if (parser.isSet(sample)) {
            data = setup::readSampleData(parser.value(sample));
            // An unreadable file ends the run with status 1, before any check or connection.
            if (!data) {
                std::fprintf(stderr, "não existe: %s\n", qPrintable(parser.value(sample)));
                return 1;
            }
        }

        // Both modes take their content from the sample data instead of the generated spec.
        const bool described = parser.isSet(referenceOnly) || parser.isSet(sampleSite);
        // Checked before --check returns, so --check refuses the same files that a real run would.
        if (described && (!data || !data->hasAdministrator())) {
            std::fprintf(stderr, "--reference-only e --sample-site precisam de --sample-data com um administrador\n");
            return 1;
        }
        // A real site's database never gets a user whose password everyone can read.
        if (parser.isSet(referenceOnly)) {
            // Works on a copy, so *data, which createDatabase gets below, stays as it was read.
            setup::SampleData site = *data;
            // Any name listed stops the whole run before any connection, and the message names
            // those users.
            if (const QStringList published = setup::leaveOutPublishedPasswords(site); !published.isEmpty()) {
                std::fprintf(stderr, "%s dá a %s passwords do exemplo publicado: escreva as do site; nada foi criado\n",
                             qPrintable(parser.value(sample)), qPrintable(published.join(QStringLiteral(", "))));
                return 1;
            }
        }

        // Returns after the same refusals a real run makes, building no settings and opening no
        // connection.
        if (parser.isSet(check)) {
            // --check without --sample-data shows the help and exits with status 2.
            if (!data)
                parser.showHelp(2);
            out() << parser.value(sample) << ": pode ser usado\n";
            return 0;
        }

        db::ConnectionSettings settings;
        // Lower-cased, so "PostgreSQL" or "SQLITE" match too.
        const QString driverName = parser.value(driver).toLower();
        if (driverName == QLatin1String("postgresql")) {
            settings.driver = db::Driver::PostgreSQL;
            settings.server = parser.value(server);
            settings.port = parser.value(port).toInt();
            settings.user = parser.value(user);
            // The password comes only from the environment, never from an option, and is empty
            // when the variable is unset.
            settings.password = qEnvironmentVariable("TARNELO_DB_PASSWORD");
        } else if (driverName == QLatin1String("sqlserver")) {
            settings.driver = db::Driver::SqlServer;
            settings.server = parser.value(server);
            settings.user = parser.value(user);
            settings.password = qEnvironmentVariable("TARNELO_DB_PASSWORD");
            // Only SQL Server takes the ODBC driver name, with FreeTDS as the default.
            settings.odbcDriver = parser.value(odbc);
        } else if (driverName != QLatin1String("sqlite")) {
            // An unknown driver name shows the help and exits with status 2.
            parser.showHelp(2);
        }
        settings.database = parser.value(database);
        // A database name is required for every driver.
        if (settings.database.isEmpty())
            parser.showHelp(2);
        // Only an SQLite file is refused when it already exists. Server databases are not checked
        // here.
        if (settings.driver == db::Driver::SQLite && QFile::exists(settings.database)) {
            std::fprintf(stderr, "o ficheiro já existe: %s\n", qPrintable(settings.database));
            return 1;
        }

        sitebuilder::Spec spec;
        // Qt's conversions give 0 for text that is not a number: for example, --equipment abc
        // builds installations with 0 equipment.
        spec.seed = parser.value(seed).toULongLong();
        spec.installations = parser.value(installations).toInt();
        spec.equipmentPerInstallation = parser.value(equipment).toInt();
        spec.inspectionsPerEquipment = parser.value(inspections).toDouble();
        spec.worksPerInstallation = parser.value(works).toInt();
        spec.days = parser.value(days).toInt();
        // With sample data, the generated build also uses its group name and users.
        if (data) {
            spec.groupName = data->groupName;
            spec.users = data->users;
        }

        db::Connection connection;
        // The schema and settings are given before the single open, and the same connection is
        // closed at the end.
        connection.setSchema(&tarneloSchema());
        connection.setSettings(settings);
        connection.open();
        QElapsedTimer timer;
        // The timer starts after open, so the printed time leaves out the connection.
        timer.start();
        if (described) {
            // --reference-only writes only the described data, while --sample-site builds the
            // sample and also gets the sample file's path.
            if (parser.isSet(referenceOnly))
                setup::createDatabase(connection, *data);
            else
                sitebuilder::buildSample(connection, *data, parser.value(sample));
            out() << "tempo " << timer.elapsed() << " ms\n";
        } else {
            // The generated build follows the spec, and report prints its counts.
            const sitebuilder::Summary summary = sitebuilder::build(connection, spec);
            report(summary, timer.elapsed());
        }
        connection.close();
    } catch (const std::exception &e) {
        // Any std::exception from reading, connecting or building ends the run with status 1 and
        // its message.
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 1;
    }
    return 0;
}
