/*
 * Runs one analysis on a template workbook under a scripted Drive, which supplies the clock, the
 * installation and the poll at which the cancel is seen, and saves the result; it then reads the
 * saved files back with two readers and checks the expected cells. runCases makes one Drive per
 * Case and calls runToFile for each. readAll reads every file with xlrd and POI and requires both
 * to accept it and agree. expectCases runs readAll, then expectCells for each case under each
 * reader, so `files` must come from runCases over the same `cases` and in the same order.
 */
#include "tests/reports/AnalysisKit.h"

#include "logic/WorkbookPath.h"
#include "reports/GestaoRelatorios.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

namespace analysistest {

void runToFile(db::Connection &connection, Analysis analysis, const char *templateFile, Drive &drive,
               const QString &file)
{
    xls::Workbook book;
    book.open(
        workbookPath(xlsreaders::sourceDir() + QStringLiteral("/Relatorios/") + QString::fromLatin1(templateFile)));
    book.setActiveSheet(1);
    db::Query chart(&connection);
    db::Query question(&connection);
    analyses::AnalysisRun run;
    run.MSGraf = &chart;
    run.MSQuest = &question;
    // The lambdas capture `drive` by reference, so it collects the progress texts and the poll
    // count while `analysis` runs.
    run.installationId = [&drive] { return drive.installation; };
    run.installationName = QStringLiteral("Instalação %1").arg(drive.installation);
    run.cMeses = TFGestaoRelatorios::cMeses;
    run.clock = [&drive] { return drive.now; };
    run.progress = [&drive](const QString &text) { drive.texts << text; };
    // The count goes up before the comparison, so the N-th poll is the first to return true. With
    // cancelAtPoll 3, polls 1 and 2 return false and poll 3 returns true; INT_MAX is never reached
    // by a run.
    run.cancelled = [&drive] { return ++drive.polls >= drive.cancelAtPoll; };
    analysis(book, run);
    // Sheet 1 is made active again so that the saved book opens on it, whichever sheet the
    // analysis left active.
    book.setActiveSheet(1);
    book.save(workbookPath(file));
}

QStringList runCases(db::Connection &connection, Analysis analysis, const char *templateFile, const QDateTime &now,
                     const std::vector<Case> &cases, std::vector<Drive> &drives, const QTemporaryDir &dir)
{
    QStringList files;
    // assign clears the Drives of any earlier call and sizes the vector to the cases, so drives[i]
    // and files[i] both belong to cases[i].
    drives.assign(cases.size(), Drive());
    for (size_t i = 0; i < cases.size(); ++i) {
        drives[i].now = now;
        drives[i].cancelAtPoll = cases[i].cancelAtPoll;
        files << dir.filePath(QString::fromLatin1(cases[i].name) + QStringLiteral(".xls"));
        runToFile(connection, analysis, templateFile, drives[i], files.last());
    }
    return files;
}

Books readAll(const QStringList &files)
{
    Books books;
    // POI is given all the files in one call, while xlrd reads them one at a time; value(i) is
    // then used so that a short POI list is not indexed out of range.
    books.poi = xlsreaders::readWithPoi(files);
    for (const QString &file : files)
        books.xlrd << xlsreaders::readWithXlrd(file);
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(books.xlrd[i].ok()) << files[i].toStdString() << ": " << books.xlrd[i].error.toStdString();
        EXPECT_TRUE(books.poi.value(i).ok())
            << files[i].toStdString() << ": " << books.poi.value(i).error.toStdString();
        // The two readers are compared only when both read the file; otherwise the failures above
        // already fail the test.
        if (books.xlrd[i].ok() && books.poi.value(i).ok()) {
            EXPECT_EQ(xlsreaders::disagreements(books.xlrd[i], books.poi[i]), QStringList()) << files[i].toStdString();
        }
    }
    return books;
}

void expectCells(const xlsreaders::Workbook &book, const std::vector<Expected> &cells, int cancelAtPoll,
                 const QString &label)
{
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    for (const Expected &e : cells) {
        // Expected counts sheets, rows and columns from 1, and the readers count from 0; an
        // out-of-range sheet gives a default sheet, and its cell can be null.
        const xlsreaders::Cell *cell = book.sheets.value(e.sheet - 1).cell(e.row - 1, e.col - 1);
        const std::string where = QStringLiteral("%1 (%2) sheet %3 cell (%4, %5)")
                                      .arg(label, book.reader)
                                      .arg(e.sheet)
                                      .arg(e.row)
                                      .arg(e.col)
                                      .toStdString();
        // A cell tagged with poll P is written only if the cancel comes after P. With cancelAtPoll
        // 5, cells with P 0 to 4 must be present, and cells with P 5 or more must still be blank.
        // A cell tagged INT_MAX is never written.
        if (e.poll >= cancelAtPoll) {
            EXPECT_TRUE(cell == nullptr || cell->type == QLatin1String("blank"))
                << where << " holds " << (cell ? cell->text() : QString()).toStdString();
            continue;
        }
        // ASSERT returns from the function here, so the lines below never dereference a null cell.
        ASSERT_NE(cell, nullptr) << where;
        EXPECT_EQ(cell->text(), e.text) << where;
        EXPECT_EQ(cell->type, e.number ? QStringLiteral("number") : QStringLiteral("text")) << where;
    }
}

}   // namespace analysistest

namespace analysistest {

Books expectCases(const QStringList &files, const std::vector<Case> &cases, const std::vector<Expected> &cells)
{
    Books books = readAll(files);
    for (size_t i = 0; i < cases.size(); ++i)
        for (const auto &book : {books.xlrd.value(int(i)), books.poi.value(int(i))})
            expectCells(book, cells, cases[i].cancelAtPoll, QString::fromLatin1(cases[i].name));
    return books;
}

}   // namespace analysistest
