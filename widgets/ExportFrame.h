#pragma once

// The workbook export frame: every workbook the program produces is made the
// same way. A template of "Relatorios" beside the program is opened in memory,
// filled while a cancellable progress window shows the progress, saved under a
// name the user confirms and opened in the spreadsheet program. A report states
// only its own values in an ExportMember; exportframe::run does the rest.
//
// Only one export runs at a time in the whole program (the progress window and
// the cancel flag are the program's long runs, logic/LongRuns.h, reached through
// the window's context): a second start is refused with a message.
// An existing file of the chosen name is replaced only once the new workbook is
// saved, so a run that fails leaves it as it was.
//
// A run also stops when what it reads goes away while pending messages are
// processed: its window closed, or its list closed or rebuilt (a refresh, a
// lost connection). That is not an error: the user is told once, and a member
// that polls the cancel flag saves and opens the records written so far, as a
// cancelled run does; a member that never stops at the cancel button saves
// nothing, since its workbook would look complete without being so.

#include "logic/ReportCells.h"
#include "logic/WindowContext.h"
#include "widgets/WindowWatch.h"
#include "xls/Workbook.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

class LongRuns;

namespace db {
class Query;
}

namespace exportframe {

// The equipment, validity-management and works windows check their source for
// records and save inside the guarded block; the reports window's members always
// produce a workbook, close their queries when the block ends and save after it,
// and their window refuses to close while one of them runs (its queries and
// workbook are shared by its reports).
enum class Family { EquipmentOrWorks, Reports };

// The moment in the proposed file name: "ddmmyyyyhhmmss" or "dd mm yyyy hh mm ss".
enum class Moment { Compact, Spaced };

using RowSpan = reportcells::RowSpan;

// A source walked from its first record in its own order (a list query, a vector).
struct Records {
    std::function<void()> first;
    std::function<bool()> atEnd;
    std::function<void()> next;
    // Runs after the progress text, before the record is written: throws
    // Stopped when the source can no longer be read. Optional.
    std::function<void()> verify;
};

// Thrown inside a run when what it reads went away; `reason` completes
// "A exportação foi interrompida: ...".
class Stopped : public std::runtime_error {
public:
    explicit Stopped(const QString &reason);
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// The records of an open list query, walked with the query's own cursor.
Records recordsOf(db::Query &query);

class Run;

struct ExportMember {
    QWidget *window = nullptr;   // parent of the dialogs; the window that opens the result
    Family family = Family::EquipmentOrWorks;
    QString templateFile;   // file name in "Relatorios"
    QString namePrefix;     // the proposed name up to the moment, extra parts included
    Moment moment = Moment::Compact;
    bool pollsCancel = true;
    std::function<bool()> sourceIsEmpty;     // EquipmentOrWorks: nothing to report
    std::function<void(Run &)> header;       // the header cells
    std::function<void(Run &)> fill;         // the records, or the figures of an analysis
    std::vector<RowSpan> rowsDeletedAtEnd;   // the model rows, deleted in this order before saving
    bool twoSheets = false;                  // Reports analyses: sheet 1 made active again before saving
    std::function<void()> closeQueries;      // Reports: clean-up of the guarded block, also after an error
};

// What a member's header and fill see while the frame runs.
class Run {
public:
    // `runs` shows the progress and holds the cancel flag; `window` is the
    // member's window; without one nothing can close under the run.
    Run(xls::Workbook &book, bool pollsCancel, const ProgramFiles &files, LongRuns &runs, QWidget *window = nullptr);

    xls::Workbook &book() { return m_book; }
    // The program's folder and spreadsheet program of the run.
    const ProgramFiles &files() const { return m_files; }

    // Shows `text` in the progress window and lets pending messages be
    // processed, at most once every kEventIntervalMs of the progress clock
    // (widgets/ProgressClock.h), so that a run of many short records spends
    // its time on them; throws Stopped when the member's window is gone.
    void progress(const QString &text);
    static constexpr qint64 kEventIntervalMs = 20;
    // The member's window is gone (closed or deleted), and with it the lists it held.
    bool windowGone() const { return m_window.gone(); }
    // The member's window while it is there, else none (a parent for messages).
    QWidget *window() const { return m_window.window(); }
    // Something the user should know about the saved workbook (photographs
    // left out): shown once the workbook is saved, all in one message.
    void notice(const QString &text) { m_notices << text; }
    const QStringList &notices() const { return m_notices; }
    // The cancel flag as this member sees it: never set for members that ignore it.
    bool cancelled() const;

    // The walk of the listings: from the first record, while records remain,
    // polling members stop once the cancel flag is set; the progress text (the
    // record's row by default) is shown, one copy of the model rows is inserted
    // at the record's row and `writeRecord` writes its cells. Returns the row
    // after the last record written.
    int walk(const Records &records, int modelFirst, int modelLast, int firstRow,
             const std::function<void(int row)> &writeRecord, const std::function<QString(int row)> &progressText = {});

    // Cell writes on the active sheet; a written cell keeps its template format.
    void text(int row, int col, const QString &value);
    void integer(int row, int col, qint64 value);
    void number(int row, int col, double value);
    // A date as the workbooks show it, text "dd.mm.yyyy" ("" for no date).
    void date(int row, int col, const QDateTime &value);

private:
    xls::Workbook &m_book;
    bool m_pollsCancel;
    ProgramFiles m_files;
    LongRuns &m_runs;
    WindowWatch m_window;
    QStringList m_notices;
    qint64 m_eventsAt;   // when pending messages were last processed
};

using reportcells::dateText;
// The template's path: the program folder + "Relatorios/" + the file name.
QString templatePath(const ProgramFiles &files, const QString &file);
// The proposed name: the program folder + prefix + the moment + ".xls".
QString proposedName(const ProgramFiles &files, const QString &prefix, Moment moment, const QDateTime &now);

// Runs a member from its button's click, with the program's folder, spreadsheet
// program and long runs of the window's context. Errors inside the run propagate
// to the caller's guard (the program's report of unhandled errors) once the
// progress window is gone; nothing is saved or opened then. A stopped run ends
// here, as the header says.
void run(const ExportMember &member, const WindowContext &context);

// Texts of the frame's messages.
inline const char *const kNothingToReport = "Não tem registos para reportar...";
inline const char *const kExportRunning = "Já está a decorrer uma exportação...";
inline const char *const kStoppedSaved =
    "A exportação foi interrompida: %1. O livro foi guardado só com os registos escritos até aí.";
inline const char *const kStoppedNothingSaved = "A exportação foi interrompida: %1. Nada foi guardado.";
inline const char *const kWindowClosed = "a janela foi fechada";
inline const char *const kWindowBusy =
    "Está a decorrer um relatório nesta janela: espere que acabe, ou cancele-o, antes de a fechar.";

}   // namespace exportframe
