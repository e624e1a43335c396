/*
 * Runs one workbook export from a member's description. run refuses a second export, keeps a
 * reports window from closing and asks for the file name; fillAndSave then opens the template and
 * lets the member's header and fill write through a Run, then saves. Run's progress shows text,
 * processes pending messages at most every kEventIntervalMs and throws Stopped once the window is
 * gone. A stopped run keeps its workbook only for members that poll the cancel flag; other errors
 * propagate after the clean-up, and a saved file is opened in the spreadsheet program.
 */
#include "widgets/ExportFrame.h"

#include "db/Query.h"
#include "logic/LongRuns.h"
#include "logic/ReportCells.h"
#include "logic/WorkbookPath.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "widgets/OpenWorkbook.h"
#include "widgets/ProgressClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <limits>
#include <memory>

namespace exportframe {

namespace {

void message(QWidget *window, const QString &text)
{
    JanelaOK(window, text);
}

// The guarded block's clean-up: the progress window goes, and the reports
// window's queries are closed, whether the block ends normally or by an error
// (not when the window that holds them is gone).
void endGuardedBlock(const ExportMember &member, const Run &run, LongRuns &runs)
{
    runs.closeProgress();
    if (member.family == Family::Reports && member.closeQueries && !run.windowGone())
        member.closeQueries();
}

void save(xls::Workbook &book, const ExportMember &member, const std::filesystem::path &target)
{
    // The member's model rows are deleted in its order, and two-sheet analyses get sheet 1 active
    // again, just before the write.
    reportcells::beforeSaving(book, member.rowsDeletedAtEnd, member.twoSheets);
    book.save(target);
}

// Keeps a window open while its report runs: a close asked meanwhile (its own
// buttons, its tab) is refused with a word to the user.
class CloseRefusal : public QObject {
public:
    explicit CloseRefusal(QWidget *window) : m_window(window)
    {
        if (m_window)
            m_window->installEventFilter(this);
    }
    ~CloseRefusal() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Close)
            return false;
        // Ignoring the close keeps the window open, and returning true keeps the window from
        // handling the event itself.
        event->ignore();
        message(m_window, QString::fromUtf8(kWindowBusy));
        return true;
    }

private:
    // A QPointer turns null if the window is deleted first, so the destructor never removes the
    // filter from a deleted object.
    QPointer<QWidget> m_window;
};

// The part of a run from the progress window to the saved workbook.
// Returns false when a stopped run saved nothing.
bool fillAndSave(const ExportMember &member, const WindowContext &context, const QString &chosen)
{
    const ProgramFiles &files = context.files;
    LongRuns &runs = *context.longRuns;
    xls::Workbook book;
    const std::filesystem::path target = workbookPath(chosen);
    Run run(book, member.pollsCancel, files, runs, member.window);
    QString stopped;
    try {
        runs.openProgress();
        book.open(workbookPath(templatePath(files, member.templateFile)));
        // Reports members start writing on sheet 1; the other family keeps the template's active
        // sheet.
        if (member.family == Family::Reports)
            book.setActiveSheet(1);
        if (member.header)
            member.header(run);
        if (member.fill)
            member.fill(run);
        // This family saves inside the try, so a failed save still passes through the clean-up;
        // reports save after it.
        if (member.family == Family::EquipmentOrWorks)
            save(book, member, target);
    } catch (const Stopped &stop) {
        stopped = stop.reason();
    } catch (...) {
        // The progress window is closed before the error reaches the caller's guard, then the
        // error propagates unchanged.
        endGuardedBlock(member, run, runs);
        throw;
    }
    endGuardedBlock(member, run, runs);
    if (!stopped.isEmpty()) {
        // Only a polling member keeps its partial workbook; for a member that ignores cancel, a
        // partial workbook would look complete.
        const bool keep = member.pollsCancel;
        if (keep)
            save(book, member, target);
        // The reason fills %1: a closed window gives "A exportação foi interrompida: a janela foi
        // fechada. ...".
        message(run.window(), QString::fromUtf8(keep ? kStoppedSaved : kStoppedNothingSaved).arg(stopped));
        return keep;
    }
    if (member.family == Family::Reports) {
        save(book, member, target);
        book.close();
    }
    if (!run.notices().isEmpty()) {
        // The information box reads HTML; the notices are plain lines.
        QString html = run.notices().join(QStringLiteral("\n\n")).toHtmlEscaped();
        message(run.window(), html.replace(QLatin1Char('\n'), QLatin1String("<br>")));
    }
    return true;
}

}   // namespace

Records recordsOf(db::Query &query)
{
    // The walk moves the query's own cursor, so the query is at its end after a full walk; verify
    // stays empty.
    return {[&query] { query.first(); }, [&query] { return query.eof(); }, [&query] { query.next(); }, {}};
}

Stopped::Stopped(const QString &reason) : std::runtime_error(reason.toStdString()), m_reason(reason) {}

// m_eventsAt starts at half the minimum, so moment minus it stays in range and the first progress
// call always processes events.
Run::Run(xls::Workbook &book, bool pollsCancel, const ProgramFiles &files, LongRuns &runs, QWidget *window)
    : m_book(book), m_pollsCancel(pollsCancel), m_files(files), m_runs(runs), m_window(window),
      m_eventsAt(std::numeric_limits<qint64>::min() / 2)
{}

void Run::progress(const QString &text)
{
    m_runs.showProgress(text);
    const qint64 moment = progressclock::now();
    // At 20 ms and one record per millisecond, pending messages are processed about once every 20
    // records.
    if (moment - m_eventsAt >= kEventIntervalMs) {
        m_eventsAt = moment;
        QCoreApplication::processEvents();
    }
    // Checked on every call, so a window deleted by processed messages stops the run before the
    // member writes to it again.
    if (windowGone())
        throw Stopped(QString::fromUtf8(kWindowClosed));
}

bool Run::cancelled() const
{
    return m_pollsCancel && m_runs.cancelled();
}

int Run::walk(const Records &records, int modelFirst, int modelLast, int firstRow,
              const std::function<void(int row)> &writeRecord, const std::function<QString(int row)> &progressText)
{
    // Each record takes one copy of the model rows: model rows 5 to 7 and firstRow 8 put three
    // records at 8, 11 and 14, and the walk returns 17.
    const int height = modelLast - modelFirst + 1;
    int row = firstRow;
    for (records.first(); !records.atEnd(); records.next()) {
        // Checked before anything is shown or inserted, so a cancel leaves no empty copy of the
        // model rows.
        if (cancelled())
            break;
        progress(progressText ? progressText(row) : QString::number(row));
        if (records.verify)
            records.verify();
        // The record's cells are written into the fresh copy, so they keep the template's formats.
        m_book.insertAndCopyRows(modelFirst, modelLast, row, 1);
        writeRecord(row);
        row += height;
    }
    return row;
}

void Run::text(int row, int col, const QString &value)
{
    reportcells::setText(m_book, row, col, value);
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

QString templatePath(const ProgramFiles &files, const QString &file)
{
    // The folder is joined as given, so it must already end with a separator.
    return files.folder + QStringLiteral("Relatorios/") + file;
}

QString proposedName(const ProgramFiles &files, const QString &prefix, Moment moment, const QDateTime &now)
{
    // Compact runs day, month, year, hour, minute and second together; Spaced puts a space between
    // each of them.
    const QString format =
        moment == Moment::Compact ? QStringLiteral("ddMMyyyyHHmmss") : QStringLiteral("dd MM yyyy HH mm ss");
    return files.folder + prefix + now.toString(format) + QStringLiteral(".xls");
}

void run(const ExportMember &member, const WindowContext &context)
{
    LongRuns &runs = *context.longRuns;
    // The check comes before start, so a refused second export does not touch the running export's
    // flag.
    if (runs.running(LongRuns::Kind::Export)) {
        message(member.window, QString::fromUtf8(kExportRunning));
        return;
    }
    const RunningFlag running = runs.start(LongRuns::Kind::Export);
    // Only a reports window refuses to close; the refusal lasts until run returns, by any path.
    const std::unique_ptr<CloseRefusal> keepOpen(
        member.family == Family::Reports ? std::make_unique<CloseRefusal>(member.window) : nullptr);
    // Only an EquipmentOrWorks member with an emptiness check can end here; reports always produce
    // a workbook.
    if (member.family == Family::EquipmentOrWorks && member.sourceIsEmpty && member.sourceIsEmpty()) {
        message(member.window, QString::fromUtf8(kNothingToReport));
        return;
    }
    const QString proposed =
        proposedName(context.files, member.namePrefix, member.moment, QDateTime::currentDateTime());
    // The save dialog runs its own event loop, so the window may close while it is open; the watch
    // notices that.
    const WindowWatch window(member.window);
    const QString chosen =
        modal::saveFileName(member.window, proposed, QStringLiteral("xls (*.xls)"), QStringLiteral("xls"));
    if (chosen.isEmpty() || window.gone())
        return;
    // A stopped member that ignores cancel returns false and nothing is opened; if the window went
    // during the run, the opener gets no parent.
    if (fillAndSave(member, context, chosen) && QFile::exists(chosen))
        openWithSpreadsheet(window.window(), QStringLiteral("EXCEL.EXE"), chosen, QString(),
                            context.files.spreadsheetProgram);
}

}   // namespace exportframe
