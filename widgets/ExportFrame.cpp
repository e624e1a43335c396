#include "widgets/ExportFrame.h"

#include "db/Query.h"
#include "logic/RunningFlag.h"
#include "logic/ShellOpenFile.h"
#include "widgets/JanelaCancelarProcesso.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>

namespace exportframe {

namespace {

// The one export of the program.
bool exportRunning = false;

void message(const ExportMember &member, const char *text)
{
    JanelaOK(member.window, QString::fromUtf8(text));
}

// The guarded block's clean-up: the progress window goes, and the reports
// window's queries are closed, whether the block ends normally or by an error.
void endGuardedBlock(const ExportMember &member)
{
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
void fillAndSave(const ExportMember &member, const ProgramFiles &files, const QString &chosen)
{
    xls::Workbook book;
    const std::string target = QFile::encodeName(chosen).toStdString();
    try {
        FJanelaCancelarProcesso = new TFJanelaCancelarProcesso(nullptr);
        FJanelaCancelarProcesso->show();
        book.open(QFile::encodeName(templatePath(files, member.templateFile)).toStdString());
        if (member.family == Family::Reports)
            book.setActiveSheet(1);
        Run run(book, member.pollsCancel, files);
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
    return {[&query] { query.first(); }, [&query] { return query.eof(); }, [&query] { query.next(); }};
}

Run::Run(xls::Workbook &book, bool pollsCancel, const ProgramFiles &files)
    : m_book(book), m_pollsCancel(pollsCancel), m_files(files)
{}

void Run::progress(const QString &text)
{
    if (FJanelaCancelarProcesso)
        FJanelaCancelarProcesso->LbIndex->setText(text);
    QCoreApplication::processEvents();
}

bool Run::cancelled() const
{
    return m_pollsCancel && cProcessoCancelado;
}

int Run::walk(const Records &records, int modelFirst, int modelLast, int firstRow,
              const std::function<void(int row)> &writeRecord, const std::function<QString(int row)> &progressText)
{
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

QString templatePath(const ProgramFiles &files, const QString &file)
{
    return files.folder + QStringLiteral("Relatorios/") + file;
}

QString proposedName(const ProgramFiles &files, const QString &prefix, Moment moment, const QDateTime &now)
{
    const QString format =
        moment == Moment::Compact ? QStringLiteral("ddMMyyyyHHmmss") : QStringLiteral("dd MM yyyy HH mm ss");
    return files.folder + prefix + now.toString(format) + QStringLiteral(".xls");
}

void run(const ExportMember &member, const ProgramFiles &files)
{
    if (exportRunning) {
        message(member, kExportRunning);
        return;
    }
    const RunningFlag running(exportRunning);
    if (member.family == Family::EquipmentOrWorks && member.sourceIsEmpty && member.sourceIsEmpty()) {
        message(member, kNothingToReport);
        return;
    }
    const QString proposed = proposedName(files, member.namePrefix, member.moment, QDateTime::currentDateTime());
    const QString chosen =
        modal::saveFileName(member.window, proposed, QStringLiteral("xls (*.xls)"), QStringLiteral("xls"));
    if (chosen.isEmpty())
        return;
    fillAndSave(member, files, chosen);
    if (QFile::exists(chosen))
        shellOpenFile(QStringLiteral("EXCEL.EXE"), chosen, QString(), files.spreadsheetProgram);
}

}   // namespace exportframe
