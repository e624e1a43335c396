#include "widgets/ImportFrame.h"

#include "db/DbError.h"
#include "logic/LongRuns.h"
#include "logic/WorkbookPath.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "widgets/WindowWatch.h"
#include "xls/ErrorText.h"
#include "xls/Workbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>

namespace importframe {

namespace {

// The imports speak through the platform's plain box.
void message(QWidget *window, const QString &text)
{
    plainMessage(window, text);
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
        throw std::runtime_error(xls::userMessage(e));
    }
}

}   // namespace

void run(const ImportMember &member, const WindowContext &context)
{
    // One import at a time: the row loop processes pending messages, so the
    // button could be pressed again before the import ends.
    LongRuns &runs = *context.longRuns;
    if (runs.running(LongRuns::Kind::Import))
        return;
    // Rows are counted from 1.
    if (member.firstRow < 1) {
        message(member.window, QString::fromUtf8(kFirstRowText).arg(member.firstRow));
        return;
    }
    const RunningFlag running = runs.start(LongRuns::Kind::Import);
    const WindowWatch window(member.window);
    message(member.window, member.startText);
    const QString file = modal::openFileName(member.window, QStringLiteral("xls (*.xls)"));
    if (file.isEmpty() || window.gone())
        return;
    if (QFile::exists(file)) {
        xls::Workbook book;
        openSheet(book, file);
        const ImportSheet sheet(book);
        const QPointer<QLabel> progress(member.progress);
        // A sheet ends at its 65,536th row, whatever its cells hold.
        for (int row = member.firstRow; row <= 65536 && !sheet.text(row, 1).isEmpty(); ++row) {
            // The last row is read from the window, which may have gone in the previous row.
            if (member.lastRow && !window.gone() && row > member.lastRow())
                break;
            if (progress)
                progress->setText(QString::number(row));
            QCoreApplication::processEvents();
            // The window (and what the member reads from it) closed meanwhile.
            if (window.gone()) {
                if (member.finish)
                    member.finish();
                message(nullptr, QString::fromUtf8(kWindowClosedText).arg(row));
                return;
            }
            try {
                member.rowBody(sheet, row);
            } catch (const CellError &e) {
                throw std::runtime_error(rowError(row, QString::fromUtf8(e.what())));
            } catch (const db::DbError &e) {
                throw db::DbError(QString::fromStdString(rowError(row, e.text())), e.connectionOpen(), e.detail());
            }
        }
        book.close();
        if (member.finish)
            member.finish();
    }
    message(window.window(), QString::fromUtf8(kEndText));
}

}   // namespace importframe
