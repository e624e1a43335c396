// The validity-management window's workbook listing on a real database: the
// template beside the program filled through the export frame, saved where the
// user chose and read back by xlrd, then handed to the spreadsheet program;
// and what becomes of it when its list, its window or the database goes away.

#include "tests/support/Rows.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"
#include "tests/support/WhenProgressShows.h"

#include "equipment/GestaoValidadeEq.h"
#include "equipment/logic/ValidityDates.h"
#include "logic/CalendarDays.h"
#include "tests/support/RecordingProgram.h"
#include "tests/support/XlsReaders.h"
#include "widgets/ExportFrame.h"
#include "widgets/JanelaCancelarProcesso.h"
#include "widgets/QueryListing.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace testrows;
using calendar::dayEnd;
using testsupport::testContext;

namespace {

// Each test gets the reference database, a temporary folder and a recording program set as the
// spreadsheet program. The save dialog is answered with chosen.
class ValidityListingTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildReferenceDatabase(connection());
        ASSERT_TRUE(dir.isValid());
        // The trailing slash matters, because the expected proposed name is built by appending
        // straight onto folder.
        files.folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');   // beside the templates
        // The program writes how it was called into opened(), and recordedCall reads that back to
        // tell which file was handed over.
        files.spreadsheetProgram =
            testsupport::writeRecordingProgram(dir.filePath(QStringLiteral("bin/calc")), opened());
        chosen = dir.filePath(QStringLiteral("listagens/validade de extintores.xls"));
        // The save dialog is answered with chosen, so the listing needs its folder to exist before
        // it writes there.
        QDir().mkpath(QFileInfo(chosen).path());
    }

    QString opened() const { return dir.filePath(QStringLiteral("opened")); }

    // The installation name set here is what titles the sheet's first row. The window comes back
    // owned, so a test can release it into a QPointer when closing may delete it.
    std::unique_ptr<TFGestaoValidadeEq> mainWindow()
    {
        WindowContext c = testContext(connection());
        c.installation.name = QStringLiteral("Centro Comercial Sol");
        c.files = files;
        return std::make_unique<TFGestaoValidadeEq>(c);
    }

    QTemporaryDir dir;
    ProgramFiles files;   // the program's folder and the recording spreadsheet program
    QString chosen;
};

// Three processes sit on EXT-1 and EXT-2, plus one on EXT-OFF, built with a third argument of 0,
// which the listing leaves out. The rows list by validity end, at -1, 0 and +10 days, and those
// offsets are exactly the third column's values.
TEST_P(ValidityListingTest, ListsTheOpenListAndStandsAgainOnTheCurrentEquipment)
{
    const QDate today = QDate::currentDate();
    EquipRow first = equipRow(QStringLiteral("EXT-1"), 1);
    first.designation = QStringLiteral("Entrada norte, junto à escada");
    first.floor = QStringLiteral("0");
    const qint64 e1 = addEquip(connection(), first);
    EquipRow second = equipRow(QStringLiteral("EXT-2"), 1);
    second.designation = QStringLiteral("Praça da alimentação");
    second.floor = QStringLiteral("1");
    const qint64 e2 = addEquip(connection(), second);
    const qint64 off = addEquip(connection(), equipRow(QStringLiteral("EXT-OFF"), 1, 0));
    addValidity(connection(), e1, 1, dayEnd(today.addDays(-181)), dayEnd(today.addDays(-1)));
    addValidity(connection(), e2, 2, dayEnd(today.addDays(-365)), dayEnd(today));
    addValidity(connection(), e1, 3, dayEnd(today.addDays(-1815)), dayEnd(today.addDays(10)));
    addValidity(connection(), off, 2, dayEnd(today.addDays(-365)), dayEnd(today.addDays(3)));

    auto window = mainWindow();
    const int typeItem = window->CBTipoEquip->findText(QStringLiteral("Extintores"));
    window->CBTipoEquip->setCurrentIndex(typeItem);
    window->BtUltimo->click();   // EXT-1's second process

    testsupport::ScriptedUser user;
    user.saveAs = chosen;
    // Starts the listing; the scripted user records the proposed name, answers the save dialog
    // with chosen, and collects any messages.
    window->BtExpPrinterPntLidos->click();

    const QStringList &proposed = user.proposedNames;
    ASSERT_EQ(proposed.size(), 1);
    // The proposed name is the program folder, then LIST_PROCVAL_ and the type's combo index, then
    // an underscore, fourteen digits and .xls.
    const QRegularExpression name(
        QRegularExpression::escape(files.folder + QStringLiteral("LIST_PROCVAL_%1_").arg(typeItem))
        + QStringLiteral("\\d{14}\\.xls"));
    EXPECT_TRUE(name.match(proposed[0]).hasMatch()) << proposed[0].toStdString();
    EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join(QLatin1Char('|')).toStdString();

    const xlsreaders::Workbook book = xlsreaders::readWithXlrd(chosen);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    const xlsreaders::Sheet &sheet = book.sheets[0];
    // Row 0 holds the title, row 2 today's date and row 4 the header, and the records start at row
    // 5.
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Centro Comercial Sol - PROCESSOS/VALIDADE - Extintores"));
    EXPECT_EQ(sheet.text(2, 0), today.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(sheet.text(4, 0), QStringLiteral("N.º"));
    const auto date = [](const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    const std::vector<QStringList> expected = {
        {QString::number(e1), date(today.addDays(-1)), QStringLiteral("-1"), QStringLiteral("EXT-1"),
         QStringLiteral("0"), first.designation, QStringLiteral("Extintores CO2 - manutenção semestral")},
        {QString::number(e2), date(today), QStringLiteral("0"), QStringLiteral("EXT-2"), QStringLiteral("1"),
         second.designation, QStringLiteral("Extintores PQS/AP/E - manutenção anual")},
        {QString::number(e1), date(today.addDays(10)), QStringLiteral("10"), QStringLiteral("EXT-1"),
         QStringLiteral("0"), first.designation, QStringLiteral("Extintores - ensaio hidráulico quinquenal")},
    };
    // Each record has seven columns: id, validity end, days from today, code, floor, designation
    // and process description.
    for (size_t r = 0; r < expected.size(); ++r) {
        QStringList cells;
        for (int col = 0; col < 7; ++col)
            cells << sheet.text(int(r) + 5, col);
        EXPECT_EQ(cells, expected[r]) << "record " << r;
    }
    // The id and day columns must be stored as numeric cells, not as text.
    for (int col : {0, 2})
        EXPECT_EQ(sheet.cell(5, col)->type, QStringLiteral("number"));
    EXPECT_EQ(sheet.text(8, 0), QString());   // no model row left behind

    // The list stands on EXT-1's first record, and the grid with it.
    EXPECT_EQ(window->MSQProcValid.recNo(), 0);
    // The grid's current row follows the list's record after the listing.
    EXPECT_EQ(window->DBGrPorVist->currentIndex().row(), 0);
    // value(1) is the second argument the program received. It is an empty string if the program
    // was never called, so the check fails then as well.
    EXPECT_EQ(testsupport::recordedCall(opened()).value(1), chosen);
}

TEST_P(ValidityListingTest, AnEmptyListHasNothingToReport)
{
    // No equipment exists, so the list is empty: one message, no name proposed and no file
    // written.
    auto window = mainWindow();
    testsupport::ScriptedUser user;
    user.saveAs = chosen;
    window->BtExpPrinterPntLidos->click();
    EXPECT_EQ(user.messages, QStringList{QStringLiteral("Não tem registos para reportar...")});
    EXPECT_TRUE(user.proposedNames.isEmpty());
    EXPECT_FALSE(QFile::exists(chosen));
}

// The button pressed as the user does, from the event loop, or called directly.
void press(QAbstractButton *button, bool fromEventLoop)
{
    if (!fromEventLoop) {
        button->click();
        return;
    }
    QEventLoop loop;
    // A zero-delay timer clicks from inside a local loop, so the export runs nested under exec as
    // a real click would. The loop quits once click returns.
    QTimer::singleShot(0, &loop, [button, &loop] {
        button->click();
        loop.quit();
    });
    loop.exec();
}

// What may happen to the list or its window while the listing processes pending
// messages before its second record: the listing never crashes nor lets an
// error out, tells the user once, and saves and opens the records written so
// far, as a cancelled listing does; a list rebuilt with the same rows is listed whole.
TEST_P(ValidityListingTest, AListingStopsOnceItsListOrWindowGoesAway)
{
    const QDate today = QDate::currentDate();
    QList<qint64> ids;
    // The validity for EXT-i ends 10·i − 25 days from today, that is -15, -5, 5, 15 and 25, so the
    // list order matches ids and ids[k] is record k.
    for (int i = 1; i <= 5; ++i) {
        ids << addEquip(connection(), equipRow(QStringLiteral("EXT-%1").arg(i), 1));
        addValidity(connection(), ids.last(), 1, dayEnd(today.addDays(-100)), dayEnd(today.addDays(10 * i - 25)));
    }
    // The stop message takes one argument, the reason: either the window closed or the list
    // changed.
    const QString stoppedSaved = QString::fromUtf8(exportframe::kStoppedSaved);
    enum class Fault { CloseWindow, RefreshFails, OtherRows, SameRows };
    const struct {
        const char *what;
        Fault fault;
        bool fromEventLoop;
    } cases[] = {
        {"window closed", Fault::CloseWindow, false},
        {"window closed, export started from the event loop", Fault::CloseWindow, true},
        {"a refresh that fails", Fault::RefreshFails, false},
        {"a refresh with other rows", Fault::OtherRows, true},
        {"a refresh with the same rows", Fault::SameRows, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(chosen);
        QFile::remove(opened());
        // Closing may delete the window, so the QPointer then reads null instead of dangling,
        // which the check after the export relies on.
        QPointer<TFGestaoValidadeEq> window = mainWindow().release();
        window->show();
        window->CBTipoEquip->setCurrentIndex(window->CBTipoEquip->findText(QStringLiteral("Extintores")));
        ASSERT_EQ(window->MSQProcValid.recordCount(), 5);
        // Moving to the last record first lets a surviving window be checked for returning to
        // ids.last() afterwards.
        window->BtUltimo->click();

        testsupport::ScriptedUser user;
        user.saveAs = chosen;
        std::unique_ptr<testsupport::BrokenDatabase> broken;
        // The fault runs from inside the listing, while it shows this progress text. Its effects
        // are therefore seen mid-listing, not before it or after it.
        const testsupport::WhenProgressShows fault(QStringLiteral("8"), [&] {
            switch (c.fault) {
            case Fault::CloseWindow: window->close(); break;
            case Fault::RefreshFails:
                // The BrokenDatabase is kept in broken so the database stays broken until the
                // checks below are done.
                broken = std::make_unique<testsupport::BrokenDatabase>(database());
                window->BtRefrescar->click();
                break;
            case Fault::OtherRows: window->CBFiltroProcValid->setCurrentIndex(2); break;   // "vencido"
            case Fault::SameRows: window->BtRefrescar->click(); break;
            }
        });
        press(window->BtExpPrinterPntLidos, c.fromEventLoop);
        // Lets deferred work from the close or refresh run before the checks.
        QCoreApplication::processEvents();

        QStringList expected;
        switch (c.fault) {
        case Fault::CloseWindow:
            EXPECT_TRUE(window.isNull());
            expected << stoppedSaved.arg(QString::fromUtf8(exportframe::kWindowClosed));
            break;
        case Fault::RefreshFails:
            // The refresh's own error comes first, whatever its wording, followed by the stop
            // notice.
            ASSERT_EQ(user.messages.size(), 2) << user.messages.join(QLatin1Char('|')).toStdString();
            expected << user.messages[0] << stoppedSaved.arg(QString::fromUtf8(listing::kListChanged));
            EXPECT_FALSE(window->MSQProcValid.isActive());
            window->grab();   // the grid paints a closed list: nothing, and no error
            EXPECT_EQ(window->DBGrPorVist->model()->rowCount(), 0);
            break;
        case Fault::OtherRows: expected << stoppedSaved.arg(QString::fromUtf8(listing::kListChanged)); break;
        case Fault::SameRows: break;
        }
        EXPECT_EQ(user.messages, expected);
        // No message may carry the text the list gives when it is not open.
        for (const QString &m : user.messages)
            EXPECT_FALSE(m.contains(QStringLiteral("não está aberta"))) << m.toStdString();

        // The records written before the stop, in list order, and no model row.
        const xlsreaders::Workbook book = xlsreaders::readWithXlrd(chosen);
        ASSERT_TRUE(book.ok()) << book.error.toStdString();
        const xlsreaders::Sheet &sheet = book.sheets[0];
        int written = 0;
        // Counts consecutive rows from row 5 that hold an id, checking each against ids in list
        // order.
        while (!sheet.text(5 + written, 0).isEmpty()) {
            EXPECT_EQ(sheet.text(5 + written, 0), QString::number(ids[written]));
            ++written;
        }
        // Only a refresh that returns the same rows lets all five records through; every other
        // fault stops after one or two.
        if (c.fault == Fault::SameRows)
            EXPECT_EQ(written, 5);
        else
            EXPECT_TRUE(written >= 1 && written <= 2) << written;
        EXPECT_EQ(testsupport::recordedCall(opened()).value(1), chosen);

        // A surviving window with an open list and the same rows must stand again on the last
        // record, the one BtUltimo chose.
        if (window && window->MSQProcValid.isActive() && c.fault != Fault::OtherRows) {
            EXPECT_EQ(window->MSQProcValid.asInt(QStringLiteral("IdRegEq")), ids.last()) << "put back";
        }
        // The database is restored before the window is deleted.
        broken.reset();
        delete window;
        // Reopens the connection on PostgreSQL so the next case starts on an open connection.
        if (c.fault == Fault::RefreshFails && GetParam() == testsupport::Backend::PostgreSQL)
            connection().open();
    }
}

// After a lost connection the window's list is closed: its grid, its buttons
// and its listing say so without letting an error out.
TEST_P(ValidityListingTest, AClosedListAfterAFailedRefreshShowsNothingAndReportsNothingElse)
{
    // A refresh on a broken database closes the list. After that, painting, navigation and the
    // listing must add nothing beyond the refresh's own message, except the empty-list notice.
    addValidity(connection(), addEquip(connection(), equipRow(QStringLiteral("EXT-1"), 1)), 1,
                dayEnd(QDate::currentDate()), dayEnd(QDate::currentDate().addDays(5)));
    auto window = mainWindow();
    window->show();
    window->CBTipoEquip->setCurrentIndex(window->CBTipoEquip->findText(QStringLiteral("Extintores")));
    ASSERT_EQ(window->MSQProcValid.recordCount(), 1);
    // Paints once while the list is open, so the later grab paints the grid after it has been
    // closed.
    window->grab();

    testsupport::ScriptedUser user;
    user.saveAs = chosen;
    {
        const testsupport::BrokenDatabase broken(database());
        window->BtRefrescar->click();
    }
    ASSERT_EQ(user.messages.size(), 1);
    window->grab();
    // Navigation on a closed list must not add a message; the count stays at one until the listing
    // runs.
    for (QPushButton *button : {window->BtPrimeiro, window->BtAnterior, window->BtSeguinte, window->BtUltimo})
        button->click();
    window->BtExpPrinterPntLidos->click();
    EXPECT_EQ(user.messages.value(1), QStringLiteral("Não tem registos para reportar..."));
    EXPECT_EQ(user.messages.size(), 2);
    EXPECT_EQ(window->DBGrPorVist->model()->rowCount(), 0);
}

TARNELO_INSTANTIATE_BACKENDS(ValidityListingTest);

}   // namespace
