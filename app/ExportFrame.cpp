/*
 * Runs a workbook export described by an ExportMember: it refuses a second export while one runs,
 * may stop on an empty source, proposes a file name from a prefix and the current moment, fills a
 * copy of the member's template, saves it under the chosen name and opens it with EXCEL.EXE. Run
 * gives the member's header and fill callbacks cell writers, progress text in the progress window
 * and a record walk that copies model rows. EquipmentOrWorks deletes model rows and saves inside
 * the guarded block; Reports first drops the progress window and closes its queries, then deletes,
 * saves and closes the workbook.
 */
#include "app/ExportFrame.h"

#include "app/Globals.h"
#include "app/JanelaCancelarProcesso.h"
#include "app/Main.h"
#include "app/Modal.h"
#include "app/WorkbookPath.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>

namespace exportframe {

namespace {

// Cleared by RunningExport's destructor, so an export ended by an exception does not block later
// ones.
bool exportRunning = false;

// Marks the one export of the program as running for its whole life.
class RunningExport {
public:
    RunningExport() { exportRunning = true; }
    ~RunningExport() { exportRunning = false; }
    RunningExport(const RunningExport &) = delete;
    RunningExport &operator=(const RunningExport &) = delete;
};

void message(const char *text)
{
    FMain->JanelaOK(QString::fromUtf8(text));
}

// The guarded block's clean-up: the progress window goes, and the reports
// window's queries are closed, whether the block ends normally or by an error.
void endGuardedBlock(const ExportMember &member)
{
    // The progress window is a global; nulling it stops Run::progress from writing to a deleted
    // window.
    delete FJanelaCancelarProcesso;
    FJanelaCancelarProcesso = nullptr;
    if (member.family == Family::Reports && member.closeQueries)
        member.closeQueries();
}

void deleteModelRows(xls::Workbook &book, const ExportMember &member)
{
    for (const RowSpan &rows : member.rowsDeletedAtEnd)
        book.deleteRows(rows.first, rows.count);
}

// Steps 4 to 8 of a run: from the progress window to the saved workbook.
void fillAndSave(const ExportMember &member, const QString &chosen)
{
    xls::Workbook book;
    const std::filesystem::path target = workbookPath(chosen);
    try {
        FJanelaCancelarProcesso = new TFJanelaCancelarProcesso(nullptr);
        FJanelaCancelarProcesso->show();
        // The template is opened, not the target; the target is written only by save.
        book.open(workbookPath(templatePath(member.templateFile)));
        if (member.family == Family::Reports)
            book.setActiveSheet(1);
        Run run(book, member.pollsCancel);
        if (member.header)
            member.header(run);
        if (member.fill)
            member.fill(run);
        if (member.family == Family::EquipmentOrWorks) {
            deleteModelRows(book, member);
            book.save(target);
        }
    } catch (...) {
        endGuardedBlock(member);
        throw;
    }
    endGuardedBlock(member);
    // Reports are saved after the guarded block, so errors here skip no clean-up, which has
    // already run.
    if (member.family == Family::Reports) {
        deleteModelRows(book, member);
        if (member.twoSheets)
            book.setActiveSheet(1);
        book.save(target);
        book.close();
    }
}

}   // namespace

Records recordsOf(db::Query &query)
{
    // The lambdas hold the query by reference, so the Records must not outlive it.
    return {[&query] { query.first(); }, [&query] { return query.eof(); }, [&query] { query.next(); }};
}

Run::Run(xls::Workbook &book, bool pollsCancel) : m_book(book), m_pollsCancel(pollsCancel) {}

void Run::progress(const QString &text)
{
    if (FJanelaCancelarProcesso)
        FJanelaCancelarProcesso->LbIndex->setText(text);
    // Processing events lets the progress window repaint and its cancel button set
    // cProcessoCancelado during a long fill.
    QCoreApplication::processEvents();
}

bool Run::cancelled() const
{
    // Only members that poll for cancelling see the flag; the others run to the end.
    return m_pollsCancel && cProcessoCancelado;
}

int Run::walk(const Records &records, int modelFirst, int modelLast, int firstRow,
              const std::function<void(int row)> &writeRecord, const std::function<QString(int row)> &progressText)
{
    // Each record gets a copy of model rows modelFirst..modelLast at row and is written there; the
    // next starts height rows lower. Model 5..7 with firstRow 10 puts three records at 10, 13 and
    // 16 and returns 19.
    const int height = modelLast - modelFirst + 1;
    int row = firstRow;
    for (records.first(); !records.atEnd(); records.next()) {
        if (cancelled())
            break;
        progress(progressText ? progressText(row) : QString::number(row));
        m_book.insertAndCopyRows(modelFirst, modelLast, row, 1);
        writeRecord(row);
        row += height;
    }
    return row;
}

void Run::text(int row, int col, const QString &value)
{
    m_book.setCellText(row, col, value.toStdString());
}

void Run::integer(int row, int col, qint64 value)
{
    m_book.setCellInteger(row, col, value);
}

void Run::number(int row, int col, double value)
{
    m_book.setCellNumber(row, col, value);
}

void Run::date(int row, int col, const QDateTime &value)
{
    text(row, col, dateText(value));
}

QString dateText(const QDateTime &value)
{
    // An invalid moment writes an empty cell.
    return value.isValid() ? value.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString templatePath(const QString &file)
{
    return cPathAplicacao + QStringLiteral("Relatorios/") + file;
}

QString proposedName(const QString &prefix, Moment moment, const QDateTime &now)
{
    // Compact runs the day, month, year, hour, minute and second digits together; the other form
    // separates them with spaces.
    const QString format =
        moment == Moment::Compact ? QStringLiteral("ddMMyyyyHHmmss") : QStringLiteral("dd MM yyyy HH mm ss");
    return cPathAplicacao + prefix + now.toString(format) + QStringLiteral(".xls");
}

void run(const ExportMember &member)
{
    // A second click while an export runs only shows a message.
    if (exportRunning) {
        message(kExportRunning);
        return;
    }
    const RunningExport running;
    // Only EquipmentOrWorks checks for an empty source, and only when the member supplies the
    // check.
    if (member.family == Family::EquipmentOrWorks && member.sourceIsEmpty && member.sourceIsEmpty()) {
        message(kNothingToReport);
        return;
    }
    const QString proposed = proposedName(member.namePrefix, member.moment, QDateTime::currentDateTime());
    const QString chosen =
        modal::saveFileName(member.window, proposed, QStringLiteral("xls (*.xls)"), QStringLiteral("xls"));
    if (chosen.isEmpty())
        return;
    fillAndSave(member, chosen);
    // Opened only when the chosen file exists after the run.
    if (QFile::exists(chosen))
        FMain->ShellOpenFile(member.window, QStringLiteral("EXCEL.EXE"), chosen, QString());
}

}   // namespace exportframe
