/*
 * Runs a workbook import described by an ImportMember, one at a time: it shows the start message,
 * asks for a file, opens sheet 1 and calls the row body from firstRow until column 1 is empty, row
 * 65536 is passed or lastRow is exceeded. Before each row it shows the row number and processes
 * events, stopping with a message when the member's window has gone. ImportSheet gives row bodies
 * trimmed text, whole numbers, ids and dates, throwing CellError on unreadable ids and dates;
 * run() rethrows those and database errors as runtime_error naming the row.
 */
#include "app/ImportFrame.h"

#include "app/Modal.h"
#include "app/WorkbookPath.h"
#include "xls/ErrorText.h"
#include "app/WindowWatch.h"
#include "db/DbError.h"
#include "xls/Workbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <cmath>
#include <limits>

namespace importframe {

namespace {

// One import at a time: the row loop processes pending messages, so the button
// could be pressed again before the import ends.
bool importRunning = false;

// Clears the flag on every way out, an exception included.
class RunningImport {
public:
    RunningImport() { importRunning = true; }
    ~RunningImport() { importRunning = false; }
    RunningImport(const RunningImport &) = delete;
    RunningImport &operator=(const RunningImport &) = delete;
};

void message(QWidget *window, const QString &text)
{
    modal::information(window, QCoreApplication::applicationName(), text);
}

// Day, month and year in digits at characters 1-2, 4-5 and 7-10; the two
// separators may be any character, and whatever follows the tenth is not read.
bool isDateText(const QString &text)
{
    // "05.03.2024" passes; "5.3.2024" fails because its second character is not a digit.
    if (text.size() < 10)
        return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

std::string rowError(int row, const QString &what)
{
    return QStringLiteral("Erro na linha: %1 - %2").arg(row).arg(what).toStdString();
}

void openSheet(xls::Workbook &book, const QString &file)
{
    try {
        book.open(workbookPath(file));
        book.setActiveSheet(1);
    } catch (const xls::Error &e) {
        // Workbook errors become runtime_error carrying the user-facing text.
        throw std::runtime_error(xls::userMessage(e));
    }
}

}   // namespace

QString ImportSheet::text(int row, int col) const
{
    // Trimmed, so a cell of blanks reads as empty and ends the row loop.
    return QString::fromStdString(m_book.cellText(row, col)).trimmed();
}

qint64 ImportSheet::wholeNumber(int row, int col, qint64 fallback) const
{
    bool ok = false;
    // Base 10 only: "12.0" or an empty cell gives the fallback.
    const qint64 value = text(row, col).toLongLong(&ok, 10);
    return ok ? value : fallback;
}

qint32 ImportSheet::id(int row, int col) const
{
    const xls::CellValue cell = m_book.cellValue(row, col);
    if (cell.kind == xls::CellValue::Kind::Number) {
        // Rounds in the current rounding mode (to nearest by default, halves to even): 2.5 gives
        // 2, 3.6 gives 4. The range is checked before the cast, whose result is undefined outside
        // qint32.
        const double rounded = std::nearbyint(cell.number);
        if (rounded >= std::numeric_limits<qint32>::min() && rounded <= std::numeric_limits<qint32>::max())
            return qint32(rounded);
    } else if (cell.kind == xls::CellValue::Kind::Text) {
        bool ok = false;
        const qint32 value = text(row, col).toInt(&ok, 10);
        if (ok)
            return value;
    }
    // Also reached for a number outside qint32, an empty cell or any other kind.
    throw CellError(
        QStringLiteral("o id \"%1\" da coluna %2 não é um número inteiro").arg(text(row, col)).arg(col).toStdString());
}

QDateTime ImportSheet::date(int row, int col) const
{
    const QString t = text(row, col);
    if (!isDateText(t))
        throw CellError(
            QStringLiteral("a data \"%1\" da coluna %2 não está na forma dd.mm.aaaa").arg(t).arg(col).toStdString());
    // Year from characters 7-10, month 4-5, day 1-2: "31.04.2024" makes an invalid QDate and
    // throws "não existe".
    const QDate day(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.mid(0, 2).toInt());
    if (!day.isValid())
        throw CellError(QStringLiteral("a data \"%1\" da coluna %2 não existe").arg(t).arg(col).toStdString());
    return QDateTime(day, QTime(0, 0, 0, 0));
}

void run(const ImportMember &member)
{
    if (importRunning)
        return;
    const RunningImport running;
    const WindowWatch window(member.window);
    message(member.window, member.startText);
    const QString file = modal::openFileName(member.window, QStringLiteral("xls (*.xls)"));
    // A cancelled chooser gives an empty name and ends with no message; the window may also close
    // while the chooser is open.
    if (file.isEmpty() || window.gone())
        return;
    // A chosen name that does not exist skips reading but still shows the end message.
    if (QFile::exists(file)) {
        xls::Workbook book;
        openSheet(book, file);
        const ImportSheet sheet(book);
        // QPointer, so a label deleted while events are processed is not written to.
        const QPointer<QLabel> progress(member.progress);
        // A sheet ends at its 65,536th row, whatever its cells hold.
        for (int row = member.firstRow; row <= 65536 && !sheet.text(row, 1).isEmpty(); ++row) {
            // lastRow is called before every row, so its value may change during the import.
            if (member.lastRow && row > member.lastRow())
                break;
            if (progress)
                progress->setText(QString::number(row));
            QCoreApplication::processEvents();
            // The window (and what the member reads from it) closed meanwhile.
            if (window.gone()) {
                // No parent, as the member's window is gone.
                message(nullptr, QString::fromUtf8(kWindowClosedText).arg(row));
                return;
            }
            try {
                member.rowBody(sheet, row);
            } catch (const CellError &e) {
                // Only CellError and DbError are rewrapped; other exceptions pass through
                // unchanged.
                throw std::runtime_error(rowError(row, QString::fromUtf8(e.what())));
            } catch (const db::DbError &e) {
                throw std::runtime_error(rowError(row, e.message()));
            }
        }
        book.close();
    }
    message(window.window(), QString::fromUtf8(kEndText));
}

}   // namespace importframe
