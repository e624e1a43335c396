#include "widgets/ImportFrame.h"

#include "logic/RunningFlag.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "xls/Workbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>

namespace importframe {

namespace {

// One import at a time: the row loop processes pending messages, so the button
// could be pressed again before the import ends.
bool importRunning = false;

// The imports speak through the platform's plain box.
void message(QWidget *window, const QString &text)
{
    plainMessage(window, text);
}

void openSheet(xls::Workbook &book, const QString &file)
{
    try {
        book.open(QFile::encodeName(file).toStdString());
        book.setActiveSheet(1);
    } catch (const std::exception &e) {
        throw std::runtime_error(QStringLiteral("O ficheiro \"%1\" não é um livro Excel (.xls) legível: %2")
                                     .arg(file, QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

}   // namespace

void run(const ImportMember &member)
{
    if (importRunning)
        return;
    const RunningFlag running(importRunning);
    message(member.window, member.startText);
    const QString file = modal::openFileName(member.window, QStringLiteral("xls (*.xls)"));
    if (file.isEmpty())
        return;
    if (QFile::exists(file)) {
        xls::Workbook book;
        openSheet(book, file);
        const ImportSheet sheet(book);
        const QPointer<QLabel> progress(member.progress);
        // A sheet ends at its 65,536th row, whatever its cells hold.
        for (int row = member.firstRow; row <= 65536 && !sheet.text(row, 1).isEmpty(); ++row) {
            if (member.lastRow && row > member.lastRow())
                break;
            if (progress)
                progress->setText(QString::number(row));
            QCoreApplication::processEvents();
            try {
                member.rowBody(sheet, row);
            } catch (const CellError &e) {
                throw std::runtime_error(
                    QStringLiteral("Erro na linha: %1 - %2").arg(row).arg(QString::fromUtf8(e.what())).toStdString());
            }
        }
        book.close();
    }
    message(member.window, QString::fromUtf8(kEndText));
}

}   // namespace importframe
