// The listings that read each level once for the whole installation write the
// very workbooks of the reads made per record (tests/reports/PerItemListings.h),
// cell for cell as xlrd reads them back, with the same progress texts: on
// hand-made rows that take every branch of the three listings, on sites made
// by the site builder at two sizes, and cancelled halfway. The statements
// they send do not grow with the site.

#include "tests/reports/PerItemListings.h"
#include "tests/reports/ReportsFixture.h"

#include "logic/SchemaDescription.h"
#include "reports/logic/FormsAndRoutesListing.h"
#include "reports/logic/InstallationState.h"
#include "reports/logic/OpenProblemsListing.h"
#include "sitebuilder/SiteBuilder.h"
#include "tests/support/OtherStation.h"

#include <limits>
#include <tuple>

using namespace testrows;
using namespace reportstest;

namespace {

struct Listing {
    const char *name;
    reports::ListingBuilder setBased;
    reports::ListingBuilder perItem;
    const char *templateFile;
};
const Listing kListings[] = {
    {"estado da instalação", reports::installationStateListing, peritem::installationState, "ListagemDefEquip.xls"},
    {"problemas", reports::openProblemsListing, peritem::openProblems, "EquipProbVistorias.xls"},
    {"vistorias e roteiros", reports::formsAndRoutesListing, peritem::formsAndRoutes, "ListagemVistorias.xls"},
};

// What one run of a listing wrote, showed and sent.
struct Written {
    QString path;
    QStringList progress;
    qint64 statements = 0;
};

class ListingReadsTest : public ReportsTest {
protected:
    // Writes `listing` of installation 1 on `connection`, the cancel flag set
    // once `cancelAfter` progress texts have been shown.
    Written write(db::Connection &connection, reports::ListingBuilder build, const Listing &listing,
                  const QString &name, int cancelAfter = std::numeric_limits<int>::max())
    {
        Written written{dir.filePath(name + QStringLiteral(".xls")), {}, 0};
        reports::ReportQueries queries(&connection);
        const reports::LoopHooks hooks{[&](const QString &text) { written.progress << text; },
                                       [&] { return written.progress.size() >= cancelAfter; }};
        const qint64 before = connection.statementsSent();
        reports::writeReport(
            build(queries, QStringLiteral("Centro Comercial Sol"), QDate::currentDate(), [] { return 1; }),
            files.folder + QStringLiteral("Relatorios/") + QString::fromUtf8(listing.templateFile), written.path,
            hooks);
        written.statements = connection.statementsSent() - before;
        return written;
    }

    // Both reads of `listing` on `connection`; expects the same workbook and
    // progress, and returns the statements the set-based reads sent.
    qint64 expectSameListing(db::Connection &connection, const Listing &listing,
                             int cancelAfter = std::numeric_limits<int>::max())
    {
        SCOPED_TRACE(listing.name);
        const QString name = QString::fromUtf8(listing.name);
        const Written perItem =
            write(connection, listing.perItem, listing, name + QStringLiteral(" por registo"), cancelAfter);
        const Written setBased = write(connection, listing.setBased, listing, name, cancelAfter);
        EXPECT_EQ(setBased.progress, perItem.progress);
        expectSameCells(setBased.path, perItem.path);
        return setBased.statements;
    }

    static void expectSameCells(const QString &actualPath, const QString &expectedPath)
    {
        const xlsreaders::Workbook actual = xlsreaders::readWithXlrd(actualPath);
        const xlsreaders::Workbook expected = xlsreaders::readWithXlrd(expectedPath);
        ASSERT_TRUE(actual.ok()) << actual.error.toStdString();
        ASSERT_TRUE(expected.ok()) << expected.error.toStdString();
        ASSERT_EQ(actual.sheets.size(), expected.sheets.size());
        const xlsreaders::Sheet &a = actual.sheets[0];
        const xlsreaders::Sheet &e = expected.sheets[0];
        EXPECT_GT(e.cells.size(), 2) << "something beyond the header to compare";
        ASSERT_EQ(a.cells.size(), e.cells.size());
        for (qsizetype i = 0; i < a.cells.size(); ++i) {
            const xlsreaders::Cell &x = a.cells[i];
            const xlsreaders::Cell &y = e.cells[i];
            EXPECT_EQ(std::tuple(x.row, x.col, x.type, x.text(), x.xf, x.formatSignature()),
                      std::tuple(y.row, y.col, y.type, y.text(), y.xf, y.formatSignature()));
        }
        ASSERT_EQ(a.rows.size(), e.rows.size());
        for (qsizetype i = 0; i < a.rows.size(); ++i)
            EXPECT_EQ(std::tuple(a.rows[i].row, a.rows[i].height, a.rows[i].custom, a.rows[i].hidden),
                      std::tuple(e.rows[i].row, e.rows[i].height, e.rows[i].custom, e.rows[i].hidden));
        EXPECT_EQ(a.merges, e.merges);
        EXPECT_EQ(actual.xfCount, expected.xfCount);
    }

    qint64 item(const QString &code, qint32 type, const QVariant &last, qint32 active = 1, qint32 installation = 1,
                const QString &floor = QStringLiteral("1"))
    {
        EquipRow row = equipRow(code, type, active, installation);
        row.designation = QStringLiteral("Local ") + code;
        row.floor = floor;
        row.lastInspection = last;
        row.card = 100;
        row.planPosition = 7;
        row.manufacturer = QStringLiteral("F-") + code;
        row.notes = QStringLiteral("nota de ") + code;
        return addEquip(connection(), row);
    }
    void answer(qint64 equip, qint64 question, const QDateTime &when, qint32 open, qint32 installation = 1)
    {
        addAnswer(connection(),
                  {.equipment = equip,
                   .question = qint32(question),
                   .when = when,
                   .code = 1,
                   .open = open,
                   .installation = installation});
    }

    // Rows that take every branch of the three listings in installation 1,
    // with rows of installation 2 and inactive rows that none of them lists.
    void rowsOfEveryBranch()
    {
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime last = at(2026, 3, 10, 9, 30, 15, 250);
        const qint64 shortQ = addQuestion(connection(), QStringLiteral("Selo intacto?"));
        const QString q64 = QStringLiteral("Sinalética de emergência visível e desobstruída à saída da cave?")
                                .leftJustified(64, QLatin1Char('.'));
        const qint64 long64 = addQuestion(connection(), q64);
        const qint64 long65 = addQuestion(connection(), q64 + QLatin1Char('!'));

        // Processes expired and not, one overwriting another's columns, a
        // second record of a process, an open answer of the last inspection.
        const qint64 ext = item(QStringLiteral("EXT-1"), 1, last, 1, 1, QStringLiteral("b"));
        addValidity(connection(), ext, 1, now.addMonths(-6), now.addSecs(-5 * 60));
        addValidity(connection(), ext, 2, now.addYears(-1), now.addDays(30));
        addValidity(connection(), ext, 2, now.addYears(-3), now.addDays(-300));
        addValidity(connection(), ext, 3, now.addYears(-2), now.addYears(3));
        addValidity(connection(), ext, 6, now.addMonths(-2), now.addMonths(4));
        answer(ext, long65, last, 1);
        answer(ext, shortQ, last, 1);
        answer(ext, long64, last, 1);
        answer(ext, shortQ, last, 1);   // the same question twice: two rows
        answer(ext, shortQ, last, 0);   // answered without a problem
        answer(ext, long64, last, 2);
        answer(ext, long65, last.addDays(-30), 1);   // an older inspection
        // Open problems of an older inspection only; no validity records.
        const qint64 old = item(QStringLiteral("EXT-2"), 1, last, 1, 1, QStringLiteral("B"));
        answer(old, shortQ, last.addDays(-30), 1);
        answer(old, shortQ, last, 0);
        // An open answer after the last inspection: listed without questions.
        const qint64 after = item(QStringLiteral("HID-1"), 2, last, 1, 1, QStringLiteral("a"));
        answer(after, shortQ, last.addMSecs(1), 1);
        addValidity(connection(), after, 4, now.addYears(-1), now.addSecs(10 * 60));
        // Never inspected, with open answers all the same.
        const qint64 never = item(QStringLiteral("PCF-1"), 3, QVariant(), 1, 1, QStringLiteral("a"));
        answer(never, shortQ, last, 1);
        addValidity(connection(), never, 5, now.addMonths(-1), now.addDays(-1));
        const qint64 sprinkler = item(QStringLiteral("SPK-1"), 4, last.addDays(-2), 1, 1, QStringLiteral("-1"));
        addValidity(connection(), sprinkler, 6, now.addMonths(-5), QDateTime());
        answer(sprinkler, long64, last.addDays(-2), 1);
        // Not listed: inactive, or of installation 2.
        const qint64 off = item(QStringLiteral("EXT-OFF"), 1, last, 0);
        addValidity(connection(), off, 1, now.addMonths(-6), now.addDays(-1));
        answer(off, shortQ, last, 1);
        const qint64 other = item(QStringLiteral("EXT-OTHER"), 1, last, 1, 2);
        addValidity(connection(), other, 1, now.addMonths(-6), now.addDays(-1), 2);
        answer(other, shortQ, last, 1, 2);

        // Forms and routes: active and not, without routes or equipment, an
        // item on several routes, inactive and foreign equipment on a route.
        const qint64 formB = addForm(connection(), QStringLiteral("Ronda B"), 2);
        const qint64 formA = addForm(connection(), QStringLiteral("Ronda A"), 1);
        const qint64 inactiveForm = addForm(connection(), QStringLiteral("Ronda antiga"), 3, 0);
        const qint64 foreignForm = addForm(connection(), QStringLiteral("Ronda da outra"), 1, 1, 2);
        addForm(connection(), QStringLiteral("Ronda sem roteiros"), 4);
        const qint64 a2 = addRoute(connection(), formA, QStringLiteral("A2"), 2);
        const qint64 a1 = addRoute(connection(), formA, QStringLiteral("A1"), 1);
        addRoute(connection(), formA, QStringLiteral("A3 vazio"), 3);
        const qint64 aOff = addRoute(connection(), formA, QStringLiteral("A0 desactivado"), 0, 0);
        const qint64 b1 = addRoute(connection(), formB, QStringLiteral("B1 desactivado"), 1, 0);
        const qint64 c1 = addRoute(connection(), inactiveForm, QStringLiteral("C1"), 1);
        const qint64 d1 = addRoute(connection(), foreignForm, QStringLiteral("D1"), 1, 1, 2);
        addRouteEntry(connection(), formA, a1, ext, 2);
        addRouteEntry(connection(), formA, a1, after, 1);
        addRouteEntry(connection(), formA, a1, off, 3);
        addRouteEntry(connection(), formA, a1, other, 4);
        addRouteEntry(connection(), formA, a2, ext, 1);
        addRouteEntry(connection(), formA, a2, sprinkler, 2);
        addRouteEntry(connection(), formA, aOff, never, 1);
        addRouteEntry(connection(), formB, b1, ext, 1);
        addRouteEntry(connection(), inactiveForm, c1, old, 1);
        addRouteEntry(connection(), foreignForm, d1, other, 1, 2);
        addRouteEntry(connection(), foreignForm, d1, after, 2, 2);
    }

    // A new database made by the site builder: `items` equipment with their
    // validity records, routes and inspections.
    std::unique_ptr<testsupport::TestDatabase> site(int items)
    {
        auto made = std::make_unique<testsupport::TestDatabase>(GetParam());
        sitebuilder::Spec spec;
        spec.seed = 11;
        spec.equipmentPerInstallation = items;
        spec.inspectionsPerEquipment = 3;
        spec.formsPerInstallation = 3;
        spec.routesPerForm = 4;
        spec.worksPerInstallation = 0;
        spec.photoEvery = 1000000;
        sitebuilder::build(made->connection(), spec);
        made->connection().setSchema(&tarneloSchema());
        return made;
    }
};

TEST_P(ListingReadsTest, RowsOfEveryBranchGiveTheSameWorkbooks)
{
    rowsOfEveryBranch();
    for (const Listing &listing : kListings)
        expectSameListing(connection(), listing);
}

// A cancel at each kind of record of each listing (for the forms listing a
// form, a route and an equipment row) keeps the same rows.
TEST_P(ListingReadsTest, ACancelledRunGivesTheSameWorkbooks)
{
    rowsOfEveryBranch();
    const struct {
        int listing;
        int cancelAfter;
    } cases[] = {{0, 3}, {1, 2}, {2, 1}, {2, 2}, {2, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cancelAfter);
        expectSameListing(connection(), kListings[c.listing], c.cancelAfter);
    }
}

// Built sites of two sizes: the same workbooks, and as many statements at
// 300 items as at 30.
TEST_P(ListingReadsTest, SitesOfTwoSizesGiveTheSameWorkbooksWithTheSameStatements)
{
    const auto small = site(30);
    const auto large = site(300);
    for (const Listing &listing : kListings) {
        SCOPED_TRACE(listing.name);
        const qint64 fewer = expectSameListing(small->connection(), listing);
        const qint64 more = expectSameListing(large->connection(), listing);
        EXPECT_EQ(more, fewer);
    }
}

// Another station's inspection, committed between the first statement of a
// listing and the next: the listing shows the site as it was before it, not
// the item of one moment with the answers, validity records or route entries
// of the next. (SQLite: the other station cannot commit until the listing's
// reads end; PostgreSQL: it commits, and the listing does not see it.)
TEST_P(ListingReadsTest, AWriteBetweenTwoStatementsIsNotHalfSeen)
{
    rowsOfEveryBranch();
    const auto cellTexts = [](const QString &path) {
        QStringList texts;
        const xlsreaders::Workbook book = xlsreaders::readWithXlrd(path);
        for (const xlsreaders::Cell &cell : book.sheets.at(0).cells)
            texts << QStringLiteral("%1,%2: %3").arg(cell.row).arg(cell.col).arg(cell.text());
        return texts;
    };
    OtherStation station(database().settings());
    int round = 0;
    for (const Listing &listing : kListings) {
        SCOPED_TRACE(listing.name);
        // Each round's inspection (an open problem) changes what every statement of each listing reads.
        const QString moment = QStringLiteral("2026-04-0%1 08:00:00.000").arg(++round);
        const QString item = QStringLiteral("(SELECT IdRegEq FROM Equip WHERE CodEquip = 'EXT-1')");
        const QStringList inspection = {
            QStringLiteral("UPDATE Equip SET DataUltVist = '%1' WHERE CodEquip = 'EXT-1'").arg(moment),
            QStringLiteral("INSERT INTO Historial (ApIdInstHis, ApEquipHis, ApQuestaoHis, DataHis, Resposta, "
                           "SitParaResolv) VALUES (1, %1, (SELECT MIN(IdRegQst) FROM Questoes), '%2', 1, 1)")
                .arg(item, moment),
            QStringLiteral("UPDATE EquipProcVal SET DataValidade = '%1' WHERE ApEqVal = %2").arg(moment, item),
            QStringLiteral("UPDATE VistForm SET DesigVst = 'Ronda A %1' WHERE ApIdInstVst = 1 AND PosVF = 1")
                .arg(round),
            QStringLiteral("INSERT INTO EquipRot (ApIdInstER, ApIdVistER, ApIdRotER, ApIdEqER, PosER) SELECT 1, "
                           "ApIdVistRt, IdRegRt, %1, %2 FROM Roteiro WHERE DesigRot = 'A3 vazio'")
                .arg(item)
                .arg(round)};
        const QString name = QString::fromUtf8(listing.name);
        const Written before = write(connection(), listing.setBased, listing, name + QStringLiteral(" antes"));
        int statements = 0;
        bool landed = false;
        const QMetaObject::Connection between = QObject::connect(&connection(), &db::Connection::statementRun, [&] {
            if (++statements == 1)
                landed = station.tryTransaction(inspection, 50);
        });
        const Written during = write(connection(), listing.setBased, listing, name + QStringLiteral(" durante"));
        QObject::disconnect(between);
        expectSameCells(during.path, before.path);
        // The inspection is one the listing would show.
        if (!landed) {
            ASSERT_TRUE(station.tryTransaction(inspection));
        }
        const Written after = write(connection(), listing.setBased, listing, name + QStringLiteral(" depois"));
        EXPECT_NE(cellTexts(after.path), cellTexts(before.path));
    }
}

TARNELO_INSTANTIATE_BACKENDS(ListingReadsTest);

}   // namespace
