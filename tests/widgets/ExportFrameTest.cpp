// The workbook export frame driven by small members over a list of records:
// the real templates beside the program, the real progress window, the save
// dialog played through the modal seam, the saved workbook read back by xlrd and
// opened by a recording stand-in for the spreadsheet program.

#include "widgets/ExportFrame.h"
#include "db/Query.h"
#include "logic/SchemaDescription.h"
#include "tests/support/RecordingProgram.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/XlsReaders.h"
#include "widgets/ErrorReport.h"
#include "widgets/JanelaCancelarProcesso.h"
#include "widgets/Modal.h"
#include "widgets/ProgressClock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <stdexcept>

namespace {

using exportframe::ExportMember;
using exportframe::Family;
using exportframe::Moment;

// One record of the listing; listing's fill writes the id as a number and the four strings as text
// into columns 1 to 5.
struct Equipment {
    int id;
    QString lastInspection, code, floor, designation;
};

// Five records, so a full run writes rows 7 to 11; with the model row removed afterwards they read
// back at 0-based rows 5 to 9, e.g. 105 at row 9.
const std::vector<Equipment> kEquipment = {
    {101, QStringLiteral("02.12.2026"), QStringLiteral("EXT-001"), QStringLiteral("P0"),
     QStringLiteral("Entrada norte")},
    {102, QStringLiteral("03.12.2026"), QStringLiteral("EXT-002"), QStringLiteral("P0"),
     QStringLiteral("Loja 12, corredor")},
    {103, QStringLiteral("04.12.2026"), QStringLiteral("EXT-003"), QStringLiteral("P1"),
     QStringLiteral("Praça da alimentação")},
    {104, QStringLiteral("05.12.2026"), QStringLiteral("EXT-004"), QStringLiteral("P1"),
     QStringLiteral("Escada de serviço B")},
    {105, QStringLiteral("06.12.2026"), QStringLiteral("EXT-005"), QStringLiteral("P2"),
     QStringLiteral("Parque, rampa")},
};

// What a run needs around it: the program's folder beside the real templates,
// a recording spreadsheet program, and the user answering the save dialog with
// `saveAs` and noting every prompt.
struct FrameEnvironment : testsupport::ScriptedUser {
    FrameEnvironment()
    {
        // Members are built before this body runs, so dir already exists here; the program folder
        // is the test binary's folder, where the real templates sit under Relatorios.
        files.folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        // The recording program notes how it was called in openedRecord(), so a missing record
        // means nothing was opened.
        files.spreadsheetProgram =
            testsupport::writeRecordingProgram(dir.filePath(QStringLiteral("bin/calc")), openedRecord());
        // A folder name with a space and accented letters checks that the chosen path survives
        // saving and launching; mkpath creates it beforehand so the save has a folder to write
        // into.
        chosen = dir.filePath(QStringLiteral("Relatórios da equipa/listagem de teste.xls"));
        QDir().mkpath(QFileInfo(chosen).path());
    }

    QString openedRecord() const { return dir.filePath(QStringLiteral("opened")); }
    WindowContext context() const { return testsupport::workbookContext(files); }

    // QTemporaryDir removes its contents when the environment is destroyed, so each test starts
    // without the files of the one before.
    QTemporaryDir dir;
    ProgramFiles files;
    // Only answers the save dialog once a test copies it into saveAs; left alone, the dialog is
    // cancelled.
    QString chosen;
};

class ExportFrameTest : public ::testing::Test, protected FrameEnvironment {
protected:
    // The equipment listing: header (1, 1) and (3, 1), model row 6, records from row 7.
    ExportMember listing(const std::vector<Equipment> &source)
    {
        ExportMember member;
        member.family = Family::EquipmentOrWorks;
        member.templateFile = QStringLiteral("ListagemEquip.xls");
        member.namePrefix = QStringLiteral("LIST_EQUIP_hidrantes_");
        member.moment = Moment::Spaced;
        // Copies source so the check stays valid after listing returns; an empty vector makes the
        // Equipment and Works family report and ask nothing.
        member.sourceIsEmpty = [source] { return source.empty(); };
        member.header = [](exportframe::Run &run) {
            run.text(1, 1, QStringLiteral("Centro Comercial Sol"));
            run.text(3, 1, QStringLiteral("13.12.2026"));
        };
        // this is captured for progressSeen and afterRecord, and source by value for the same
        // lifetime reason.
        member.fill = [this, source](exportframe::Run &run) {
            auto at = std::make_shared<std::size_t>(0);
            // The walk callbacks are copied separately, so they share one counter through the
            // shared_ptr: reset to 0, done once it reaches source.size(), advance by one; the
            // fourth slot is left empty.
            run.walk({[at] { *at = 0; }, [at, source] { return *at >= source.size(); }, [at] { ++*at; }, {}}, 6, 6, 7,
                     [&, at, source](int row) {
                         // At this moment the progress label holds the sheet row being written:
                         // "7" for the first record, "8" for the second.
                         progressSeen << testsupport::progressWindow()->LbIndex->text();
                         const Equipment &e = source[*at];
                         run.integer(row, 1, e.id);
                         run.text(row, 2, e.lastInspection);
                         run.text(row, 3, e.code);
                         run.text(row, 4, e.floor);
                         run.text(row, 5, e.designation);
                         // *at is still the index of the record just written, so afterRecord
                         // counts from 1: after the third record it receives 3.
                         if (afterRecord)
                             afterRecord(static_cast<int>(*at) + 1);
                     });
        };
        // Deletes the model row once the records are in, which moves every record up one row in
        // the saved sheet.
        member.rowsDeletedAtEnd = {{6, 1}};
        return member;
    }

    static void pressCancel()
    {
        // Dereferences without a check: only call it while a run shows its progress window.
        testsupport::progressWindow()->findChild<QToolButton *>(QStringLiteral("BtCancelarProcesso"))->click();
    }

    static bool progressWindowAlive()
    {
        // A progress window still among the top-level widgets counts as alive even when
        // progressWindow() no longer returns it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TFJanelaCancelarProcesso *>(w))
                return true;
        return testsupport::progressWindow() != nullptr;
    }

    static QByteArray contents(const QString &file)
    {
        QFile in(file);
        // A missing or unreadable file gives an empty array instead of failing.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QStringList progressSeen;
    // Called after each record with the number written so far; tests use it to cancel, throw,
    // close a window or start a second run mid-walk.
    std::function<void(int recordsWritten)> afterRecord;
};

TEST_F(ExportFrameTest, ProposedNameCarriesPrefixAndMomentInTheMembersFormat)
{
    struct Case {
        Moment moment;
        QString pattern;
        QString format;
    };
    const std::vector<Case> cases = {
        {Moment::Spaced, QStringLiteral("(\\d\\d \\d\\d \\d{4} \\d\\d \\d\\d \\d\\d)"),
         QStringLiteral("dd MM yyyy HH mm ss")},
        {Moment::Compact, QStringLiteral("(\\d{14})"), QStringLiteral("ddMMyyyyHHmmss")},
    };
    for (const Case &c : cases) {
        // Prompts accumulate on the environment, so they are cleared to count only this case's
        // save dialog.
        prompts.clear();
        ExportMember member = listing(kEquipment);
        member.moment = c.moment;
        // The name carries whole seconds only, so before is taken a second early: a run at
        // 10:00:05.700 is named 10:00:05, which is earlier than that instant.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
        exportframe::run(member, context());   // the dialog is cancelled: nothing else happens
        const QDateTime after = QDateTime::currentDateTime();

        const auto saves = promptsOf(modal::Prompt::Kind::SaveFile);
        ASSERT_EQ(saves.size(), 1u);
        // The folder is escaped so its characters match literally; the one capture group is the
        // moment alone.
        const QRegularExpression name(QRegularExpression::escape(files.folder + QStringLiteral("LIST_EQUIP_hidrantes_"))
                                      + c.pattern + QStringLiteral("\\.xls"));
        const QRegularExpressionMatch match = name.match(saves[0].text);
        ASSERT_TRUE(match.hasMatch()) << saves[0].text.toStdString();
        const QDateTime moment = QDateTime::fromString(match.captured(1), c.format);
        EXPECT_TRUE(moment >= before && moment <= after) << match.captured(1).toStdString();
        EXPECT_EQ(saves[0].filter, QStringLiteral("xls (*.xls)"));
        EXPECT_EQ(saves[0].suffix, QStringLiteral("xls"));
        // Cancelling the dialog leaves no progress window and launches nothing.
        EXPECT_FALSE(progressWindowAlive());
        EXPECT_FALSE(QFile::exists(openedRecord()));
    }
    // templatePath joins the program folder, the Relatorios folder and the file name.
    EXPECT_EQ(exportframe::templatePath(files, QStringLiteral("ListagemEquip.xls")),
              files.folder + QStringLiteral("Relatorios/ListagemEquip.xls"));
}

TEST_F(ExportFrameTest, CancelAfterThreeRecordsSavesAndOpensTheHeaderAndThreeRecords)
{
    saveAs = chosen;
    afterRecord = [](int written) {
        if (written == 3)
            pressCancel();
    };
    exportframe::run(listing(kEquipment), context());

    // The label showed rows 7, 8 and 9: the cancel pressed after the third record stops the walk
    // before a fourth.
    EXPECT_EQ(progressSeen, (QStringList{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}));
    EXPECT_FALSE(progressWindowAlive());
    // The recording program noted the current folder and the saved file as its call.
    EXPECT_EQ(testsupport::recordedCall(openedRecord()), (QStringList{QDir::currentPath(), chosen}));

    const xlsreaders::Workbook book = xlsreaders::readWithXlrd(chosen);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    const xlsreaders::Sheet &sheet = book.sheets[0];
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Centro Comercial Sol"));
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("13.12.2026"));
    EXPECT_EQ(sheet.text(4, 0), QStringLiteral("N.º"));   // the headings stay
    for (int i = 0; i < 3; ++i) {
        const Equipment &e = kEquipment[i];
        const int row = 5 + i;   // row 6 on: the model row is gone
        ASSERT_NE(sheet.cell(row, 0), nullptr);
        // integer() writes a numeric cell, not text.
        EXPECT_EQ(sheet.cell(row, 0)->type, QStringLiteral("number"));
        EXPECT_EQ(sheet.text(row, 0), QString::number(e.id));
        EXPECT_EQ(sheet.text(row, 1), e.lastInspection);
        EXPECT_EQ(sheet.text(row, 2), e.code);
        EXPECT_EQ(sheet.text(row, 3), e.floor);
        EXPECT_EQ(sheet.text(row, 4), e.designation);
        // each record carries the model row's look
        EXPECT_EQ(sheet.cell(row, 4)->borders, (QList<int>{1, 1, 1, 1}));
    }
    // 0-based rows 8 to 11 stay empty: the two unwritten records are absent and the model row left
    // no copy behind.
    for (int row = 8; row < 12; ++row)
        EXPECT_EQ(sheet.text(row, 0), QString()) << "row " << row + 1;
}

// However short its records, a run lets pending messages through at most once
// every interval of the progress clock: the progress text still follows every
// record, and a cancel the user pressed meanwhile stops the run after the record
// at which it is seen, the records written so far saved and opened.
TEST_F(ExportFrameTest, PendingMessagesAreProcessedAtMostOncePerIntervalOfTheProgressClock)
{
    // Replaces the progress clock with a value the test moves; the destructor restores the default
    // even when an assertion ends the test early.
    struct TestClock {
        qint64 now = 0;
        TestClock()
        {
            progressclock::set([this] { return now; });
        }
        ~TestClock() { progressclock::set({}); }
    } clock;
    // With an interval of 100 ms the step would be 34, and three records add 102 ms, just past one
    // interval.
    const qint64 step = exportframe::Run::kEventIntervalMs / 3 + 1;   // three records make an interval

    // Delivered once at each pass through pending messages, and posted again.
    struct PassCounter : QObject {
        QStringList labels;   // the progress text at each pass
        // Each delivery records the label and posts a fresh event, so exactly one is pending
        // whenever the run lets messages through, and labels gains one entry per pass.
        bool event(QEvent *e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            // A pass with no progress window records nothing.
            if (testsupport::progressWindow())
                labels << testsupport::progressWindow()->LbIndex->text();
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
            return true;
        }
    } passes;
    QCoreApplication::postEvent(&passes, new QEvent(QEvent::User));

    std::vector<Equipment> source;
    // Twelve records leave room to run well past the cancel.
    for (int i = 0; i < 12; ++i)
        source.push_back({200 + i, QStringLiteral("07.12.2026"), QStringLiteral("EXT-%1").arg(200 + i),
                          QStringLiteral("P3"), QStringLiteral("Corredor %1").arg(i)});
    saveAs = chosen;
    afterRecord = [&](int written) {
        // Each record moves the clock by step, so a pass falls due after every third record.
        clock.now += step;
        if (written == 5)   // the user's click, seen when pending messages are next processed
            QMetaObject::invokeMethod(
                testsupport::progressWindow()->findChild<QToolButton *>(QStringLiteral("BtCancelarProcesso")), "click",
                Qt::QueuedConnection);
    };
    exportframe::run(listing(source), context());

    // Passes came at rows 7, 10 and 13, the first record and then every third; the click queued
    // after the fifth record (row 11) was seen at row 13, so seven records were written.
    EXPECT_EQ(passes.labels, (QStringList{QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("13")}));
    QStringList rows;
    for (int row = 7; row <= 13; ++row)
        rows << QString::number(row);
    // The label still changed at every record, rows 7 to 13, not only at passes.
    EXPECT_EQ(progressSeen, rows);
    EXPECT_EQ(testsupport::recordedCall(openedRecord()).value(1), chosen);
    const xlsreaders::Workbook book = xlsreaders::readWithXlrd(chosen);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    // The seventh record, id 206, sits at 0-based row 11 once the model row is removed; the eighth
    // was never written.
    EXPECT_EQ(book.sheets[0].text(11, 0), QStringLiteral("206"));
    EXPECT_EQ(book.sheets[0].text(12, 0), QString());
}

TEST_F(ExportFrameTest, MemberThatIgnoresTheCancelFlagRunsToItsEnd)
{
    saveAs = chosen;
    afterRecord = [](int written) {
        if (written == 1)
            pressCancel();
    };
    ExportMember member = listing(kEquipment);
    // With pollsCancel off, the press after the first record changes nothing: all five records are
    // written and the last, 105, reads back at 0-based row 9.
    member.pollsCancel = false;
    exportframe::run(member, context());

    EXPECT_EQ(progressSeen.size(), 5);
    const xlsreaders::Workbook book = xlsreaders::readWithXlrd(chosen);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.sheets[0].text(9, 0), QStringLiteral("105"));
    EXPECT_EQ(testsupport::recordedCall(openedRecord()).value(1), chosen);
}

TEST_F(ExportFrameTest, ErrorInTheMiddleLeavesTheOldFileAndReachesTheErrorReport)
{
    // A previous workbook already sits at the chosen path.
    const QByteArray old("the workbook of last week");
    {
        QFile out(chosen);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(old);
    }
    saveAs = chosen;
    afterRecord = [](int written) {
        // Thrown from inside the walk after the second record, so the run stops mid-write.
        if (written == 2)
            throw std::runtime_error("A ligação ao servidor falhou");
    };
    // guard turns the escaping error into the single information box checked below.
    errors::guard(nullptr, [&] { exportframe::run(listing(kEquipment), context()); });

    const auto reports = promptsOf(modal::Prompt::Kind::Information);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].text.contains(QStringLiteral("A ligação ao servidor falhou")))
        << reports[0].text.toStdString();
    EXPECT_FALSE(progressWindowAlive());
    // The old bytes are untouched: the run had not written into the chosen path when it failed.
    EXPECT_EQ(contents(chosen), old);
    // Lets any queued launch run before checking that nothing was opened.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(openedRecord()));
    EXPECT_EQ(QDir(QFileInfo(chosen).path()).entryList(QDir::Files), QStringList{QFileInfo(chosen).fileName()})
        << "no half-written file is left beside it";

    // The next export runs and replaces the old file once it is saved.
    afterRecord = {};
    // With the hook cleared, a full run over the same path replaces the old bytes.
    exportframe::run(listing(kEquipment), context());
    const xlsreaders::Workbook book = xlsreaders::readWithXlrd(chosen);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.sheets[0].text(5, 0), QStringLiteral("101"));
}

// A member's window that closes while the run processes pending messages
// stops it before the next record: a listing saves and opens what it wrote, as
// a cancelled one does; a member that never stops at the cancel button saves
// nothing, since its workbook would look complete. Either way, one message.
TEST_F(ExportFrameTest, ClosingTheMembersWindowStopsTheRunAndTellsOnce)
{
    saveAs = chosen;
    // Runs once for a member that polls the cancel flag and once for one that does not.
    for (const bool polls : {true, false}) {
        SCOPED_TRACE(polls ? "polls the cancel flag" : "runs to its end");
        prompts.clear();
        progressSeen.clear();
        // Files from the previous pass are removed so the existence checks below refer to this
        // pass only.
        QFile::remove(chosen);
        QFile::remove(openedRecord());
        // The QPointer tracks the deletion made in afterRecord, so the handle goes null rather
        // than dangling.
        QPointer<QWidget> window = new QWidget;
        ExportMember member = listing(kEquipment);
        member.window = window;
        member.pollsCancel = polls;
        afterRecord = [&](int written) {
            if (written == 2)
                delete window;
        };
        exportframe::run(member, context());

        // Each case's message is its template filled with the window-closed reason.
        const QString reason = QString::fromUtf8(exportframe::kWindowClosed);
        const auto messages = promptsOf(modal::Prompt::Kind::Information);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(
            messages[0].text,
            QString::fromUtf8(polls ? exportframe::kStoppedSaved : exportframe::kStoppedNothingSaved).arg(reason));
        // Exactly two records: the closing is noticed before the third.
        EXPECT_EQ(progressSeen.size(), 2);
        EXPECT_FALSE(progressWindowAlive());
        // The export slot is released, so a later export is not refused.
        EXPECT_FALSE(testsupport::longRuns().running(LongRuns::Kind::Export));   // the next export may start
        // Only the member that polls saves a file.
        EXPECT_EQ(QFile::exists(chosen), polls);
        if (!polls) {
            QCoreApplication::processEvents();
            EXPECT_FALSE(QFile::exists(openedRecord()));
            continue;
        }
        EXPECT_EQ(testsupport::recordedCall(openedRecord()).value(1), chosen);
        const xlsreaders::Workbook book = xlsreaders::readWithXlrd(chosen);
        ASSERT_TRUE(book.ok()) << book.error.toStdString();
        // The second record, id 102, at 0-based row 6; the third was never written.
        EXPECT_EQ(book.sheets[0].text(6, 0), QStringLiteral("102"));
        EXPECT_EQ(book.sheets[0].text(7, 0), QString());
    }
}

// A spreadsheet program that gives up at once leaves the user waiting for a
// workbook that never shows: the frame says so, with the saved workbook's path.
TEST_F(ExportFrameTest, ASpreadsheetProgramThatFailsAtOnceIsReportedWithTheWorkbook)
{
    QFile program(dir.filePath(QStringLiteral("bin/calc-sem-ecra")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // A program that prints to stderr and exits with status 1 at once.
    program.write("#!/bin/sh\necho 'cannot open display' >&2\nexit 1\n");
    program.close();
    // Owner execute permission lets the frame launch it.
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    files.spreadsheetProgram = program.fileName();
    saveAs = chosen;
    QWidget window;
    ExportMember member = listing(kEquipment);
    member.window = &window;
    exportframe::run(member, context());

    // The frame watches the launched program with a timer named vigiaPrograma under the member's
    // window; the wait ends once that timer is gone, giving up after ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.findChild<QTimer *>(QStringLiteral("vigiaPrograma")); }, 10000));
    // Exactly one message shown in the user's place reports the failure.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("O programa de folhas de cálculo (")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(chosen));
    // The workbook was saved before the launch failed.
    EXPECT_TRUE(QFile::exists(chosen));
}

TEST_F(ExportFrameTest, MissingTemplateIsReportedAndNothingIsSaved)
{
    saveAs = chosen;
    ExportMember member = listing(kEquipment);
    member.templateFile = QStringLiteral("NaoExiste.xls");
    // The missing template's error escapes run, and guard reports it.
    errors::guard(nullptr, [&] { exportframe::run(member, context()); });

    const auto reports = promptsOf(modal::Prompt::Kind::Information);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].text.contains(QStringLiteral("Não foi encontrado o ficheiro")))
        << reports[0].text.toStdString();
    EXPECT_TRUE(reports[0].text.contains(QStringLiteral("NaoExiste.xls"))) << reports[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_FALSE(progressWindowAlive());
}

TEST_F(ExportFrameTest, SecondExportIsRefusedWhileOneRuns)
{
    saveAs = chosen;
    bool secondStarted = false;
    ExportMember second = listing(kEquipment);
    // header flips a flag and fill is cleared, so any start of the second run would show.
    second.header = [&](exportframe::Run &) { secondStarted = true; };
    second.fill = {};
    afterRecord = [&](int written) {
        if (written == 2)
            exportframe::run(second, context());
    };
    exportframe::run(listing(kEquipment), context());

    EXPECT_FALSE(secondStarted);
    const auto messages = promptsOf(modal::Prompt::Kind::Information);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Já está a decorrer uma exportação..."));
    // Only the first run asked for a file name.
    EXPECT_EQ(promptsOf(modal::Prompt::Kind::SaveFile).size(), 1u);
    // The refused run does not disturb the first, which still writes all five records and opens
    // its workbook.
    EXPECT_EQ(progressSeen.size(), 5);
    EXPECT_EQ(testsupport::recordedCall(openedRecord()).value(1), chosen);
}

TEST_F(ExportFrameTest, EmptySourceOfTheEquipmentAndWorksWindowsIsReportedAndAsksNothing)
{
    saveAs = chosen;
    // An empty source in the Equipment and Works family gets one message and no save dialog.
    exportframe::run(listing({}), context());
    const auto messages = promptsOf(modal::Prompt::Kind::Information);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Não tem registos para reportar..."));
    EXPECT_TRUE(promptsOf(modal::Prompt::Kind::SaveFile).empty());
    EXPECT_FALSE(QFile::exists(chosen));

    // The reports window's members always produce a workbook.
    prompts.clear();
    ExportMember report = listing({});
    // The same empty source in the Reports family skips that check and produces a workbook anyway.
    report.family = Family::Reports;
    exportframe::run(report, context());
    EXPECT_TRUE(promptsOf(modal::Prompt::Kind::Information).empty());
    EXPECT_EQ(testsupport::recordedCall(openedRecord()).value(1), chosen);
}

// A two-sheet analysis: sheet 1 is active while the header is written, the
// figures go to sheet 2, the queries are closed once the progress window is
// gone (also after an error), and the saved workbook opens on sheet 1.
TEST_F(ExportFrameTest, ReportsAnalysisClosesItsQueriesAndSavesOnSheetOne)
{
    saveAs = chosen;
    int closings = 0;
    bool windowGoneAtClosing = false;
    // No rowsDeletedAtEnd here, so each cell reads back at its written row and column minus one.
    ExportMember analysis;
    analysis.family = Family::Reports;
    analysis.templateFile = QStringLiteral("RelSegMensal.xls");
    analysis.namePrefix = QStringLiteral("RelatSegMensal_");
    analysis.twoSheets = true;
    analysis.header = [](exportframe::Run &run) {
        // The header runs with sheet 1 active; switching to sheet 2 here makes the fill write
        // there.
        EXPECT_EQ(run.book().activeSheet(), 1);
        run.text(8, 1, QStringLiteral("Centro Comercial Sol"));
        run.text(31, 39, QStringLiteral("13.12.2026"));
        run.book().setActiveSheet(2);
    };
    analysis.fill = [](exportframe::Run &run) {
        for (int day = 1; day <= 31; ++day) {
            // The flag is checked before each day, so the cancel pressed after day 10 stops the
            // loop before day 11.
            if (run.cancelled())
                break;
            run.progress(QStringLiteral("Tp. equip:1 Dia:%1").arg(day));
            // Day d goes to row d+2, column 3: day 10 lands at row 12, read back at 0-based (11,
            // 2).
            run.integer(day + 2, 3, day);
            if (day == 10)
                pressCancel();
        }
    };
    // Counts calls and notes whether the progress window was already gone at that moment.
    analysis.closeQueries = [&] {
        ++closings;
        windowGoneAtClosing = testsupport::progressWindow() == nullptr;
    };
    exportframe::run(analysis, context());

    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(windowGoneAtClosing);
    const xlsreaders::Workbook book = xlsreaders::readWithXlrd(chosen);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    // xlrd numbers sheets from 0, so 0 is sheet 1: the run switched back before saving.
    EXPECT_EQ(book.activeSheet, 0);
    EXPECT_EQ(book.sheets[0].text(7, 0), QStringLiteral("Centro Comercial Sol"));
    EXPECT_EQ(book.sheets[1].text(11, 2), QStringLiteral("10"));
    EXPECT_EQ(book.sheets[1].text(12, 2), QString());   // cancelled after day 10
    EXPECT_EQ(testsupport::recordedCall(openedRecord()).value(1), chosen);

    QFile::remove(openedRecord());
    QFile::remove(chosen);
    // A fill that throws at once: the queries are still closed and nothing is saved.
    analysis.fill = [](exportframe::Run &) { throw std::runtime_error("Ligação perdida"); };
    errors::guard(nullptr, [&] { exportframe::run(analysis, context()); });
    EXPECT_EQ(closings, 2);
    EXPECT_FALSE(QFile::exists(chosen));
}

// A listing walks its open list query from the first row to the last, on both databases.
class ExportFrameQueryTest : public testsupport::DatabaseTest, protected FrameEnvironment {
protected:
    // The database under test uses the tables of tarneloSchema.
    const db::Schema *schema() const override { return &tarneloSchema(); }
};

TEST_P(ExportFrameQueryTest, ListingWalksItsListQueryInItsOrder)
{
    // Two rows of installation 1 and one of installation 2; none gives DataUltVist.
    database().execute(QStringLiteral(
        "INSERT INTO Equip (IdRegEq, ApIdInstEq, ApTpEq, ActivoEq, CodEquip, Piso, DesigEq) VALUES "
        "(7, 1, 2, 1, 'HID-2', 'P1', 'Hidrante da cave'), (8, 1, 2, 1, 'HID-1', 'P0', 'Hidrante da entrada'), "
        "(9, 2, 2, 1, 'HID-0', 'P0', 'Outra instalação')"));
    db::Query list;
    list.setConnection(&connection());
    // Ordered by CodEquip, installation 1 yields HID-1 (id 8) before HID-2 (id 7); id 9 is
    // filtered out.
    list.addSql(QStringLiteral("Select * from Equip Where ApIdInstEq = :PAR_ID_INST Order By CodEquip"));
    list.setInt(QStringLiteral("PAR_ID_INST"), 1);
    // The query is open before the run, since sourceIsEmpty asks it whether it has rows.
    list.open();

    ExportMember member;
    member.templateFile = QStringLiteral("ListagemEquip.xls");
    member.namePrefix = QStringLiteral("LIST_EQUIP_hidrantes_");
    member.sourceIsEmpty = [&] { return list.isEmpty(); };
    member.fill = [&](exportframe::Run &run) {
        // recordsOf supplies walk's callbacks over the open query, so each call reads the current
        // row's values.
        run.walk(exportframe::recordsOf(list), 6, 6, 7, [&](int row) {
            run.integer(row, 1, list.value(QStringLiteral("IdRegEq")).toLongLong());
            // A null date leaves the cell empty, as the check on the first row shows.
            run.date(row, 2, list.value(QStringLiteral("DataUltVist")).toDateTime());
            run.text(row, 3, list.value(QStringLiteral("CodEquip")).toString());
            run.text(row, 5, list.value(QStringLiteral("DesigEq")).toString());
        });
    };
    member.rowsDeletedAtEnd = {{6, 1}};
    saveAs = chosen;
    exportframe::run(member, context());

    const xlsreaders::Workbook book = xlsreaders::readWithXlrd(chosen);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    const xlsreaders::Sheet &sheet = book.sheets[0];
    EXPECT_EQ(sheet.text(5, 0), QStringLiteral("8"));
    EXPECT_EQ(sheet.text(5, 1), QString());   // never inspected: no date
    EXPECT_EQ(sheet.text(5, 4), QStringLiteral("Hidrante da entrada"));
    EXPECT_EQ(sheet.text(6, 0), QStringLiteral("7"));
    EXPECT_EQ(sheet.text(6, 2), QStringLiteral("HID-2"));
    EXPECT_EQ(sheet.text(7, 0), QString());
    // The walk leaves the query past its last row.
    EXPECT_TRUE(list.eof());
}

// Instantiates every test of the fixture once per database backend.
TARNELO_INSTANTIATE_BACKENDS(ExportFrameQueryTest);

}   // namespace
