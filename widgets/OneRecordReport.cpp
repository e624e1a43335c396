#include "widgets/OneRecordReport.h"

#include "db/Query.h"
#include "logic/ReportPicture.h"
#include "xls/Workbook.h"

#include <QImage>

namespace onerecord {

namespace {

constexpr int kModelFirst = 73;
constexpr int kModelLast = 74;
constexpr int kSheetFirstQuestion = 75;
constexpr int kPhotoFirstQuestion = 78;
constexpr int kPhotoHeading = 76;
constexpr int kPhotoBlockRows = 6;
constexpr int kEquipmentPageBreak = 104;
constexpr int kNotesRow = 63;
constexpr int kNotesCol = 3;

void writeHeader(exportframe::Run &run, const Layout &layout)
{
    for (const Cell &cell : layout.header)
        run.text(cell.row, cell.col, cell.value);
    if (layout.notes.isEmpty())
        return;
    // Appended to whatever the template holds in the notes cell.
    const QString held = QString::fromStdString(run.book().cellText(kNotesRow, kNotesCol));
    run.text(kNotesRow, kNotesCol, held + joinedLines(layout.notes));
}

// A fault's answer in red and bold, in a format of its own: the other cells
// that share the template's format keep theirs.
void markFault(xls::Workbook &book, int row, int col)
{
    xls::CellFormat format = book.getCellFormatDef(row, col);
    format.font.colorIndex = std::uint16_t(book.nearestColorIndex(255, 0, 0));
    format.font.setBold(true);
    format.font.italic = false;
    format.font.underline = 0;
    format.font.strikeout = false;
    book.setCellFormat(row, col, book.addFormat(format));
}

// One block of two rows per grid row, from `firstRow`; returns the row after the last block.
int writeQuestions(exportframe::Run &run, const Layout &layout, const AnswerSheet &answers, int firstRow)
{
    const int n = answers.rowCount() - 1;
    if (n > 0)
        run.book().insertAndCopyRows(kModelFirst, kModelLast, firstRow, n);
    for (int i = 1; i <= n; ++i) {
        const int r = firstRow + 2 * (i - 1);
        run.text(r, layout.questionCol, answers.cell(AnswerSheet::ColQuestion, i));
        run.text(r, layout.dateCol, answers.cell(AnswerSheet::ColDate, i));
        if (answers.isFault(i))
            markFault(run.book(), r, layout.answerCol);
        run.text(r, layout.answerCol, answers.cell(AnswerSheet::ColAnswer, i));
    }
    return firstRow + 2 * n;
}

void writePhotos(exportframe::Run &run, const Layout &layout, const PhotoList &photos, int firstRow)
{
    xls::Workbook &book = run.book();
    int p = firstRow;
    for (photos.first(); !photos.atEnd(); photos.next()) {
        if (!layout.breakAfterQuestions && p == kEquipmentPageBreak)
            book.insertHPageBreak(kEquipmentPageBreak);
        const Photo photo = photos.current();
        if (photo.bytes.size() <= 4)
            continue;
        const QImage image = reportpicture::decodePhoto(photo.bytes);
        if (photos.show)
            photos.show(image);
        reportpicture::writeScratch(run.files().folder, photo.bytes);
        reportpicture::AdicionarFotoXls(book, run.files().folder, p, 4, 5, 5);
        run.date(p, 10, photo.date);
        run.text(p + 2, 10, photo.remark);
        book.mergeCells(p + 2, 10, p + 4, 30);
        p += kPhotoBlockRows;
    }
}

}   // namespace

PhotoList photosOf(db::Query &photos, std::function<void(const QImage &)> show)
{
    PhotoList list;
    list.first = [&photos] {
        if (photos.isActive())
            photos.first();
    };
    list.atEnd = [&photos] { return !photos.isActive() || photos.eof(); };
    list.next = [&photos] { photos.next(); };
    list.current = [&photos] {
        const QString date = QStringLiteral("DataFt");
        return Photo{photos.asBytes(QStringLiteral("FotoFt")),
                     photos.isNull(date) ? QDateTime() : photos.asDateTime(date),
                     photos.asString(QStringLiteral("ObsFt"))};
    };
    list.show = std::move(show);
    return list;
}

void fillSheet(exportframe::Run &run, const Layout &layout, const AnswerSheet &answers)
{
    writeHeader(run, layout);
    run.progress(QStringLiteral("Questões..."));
    writeQuestions(run, layout, answers, kSheetFirstQuestion);
}

void fillPhotoReport(exportframe::Run &run, const Layout &layout, const AnswerSheet &answers, const PhotoList &photos)
{
    writeHeader(run, layout);
    run.progress(QStringLiteral("Questões..."));
    const int q = writeQuestions(run, layout, answers, kPhotoFirstQuestion);
    if (layout.breakAfterQuestions)
        run.book().insertHPageBreak(q);
    run.book().insertAndCopyRows(kPhotoHeading, kPhotoHeading, q + 2, 1);
    // No pending messages are processed while the photographs are placed.
    writePhotos(run, layout, photos, q + 4);
}

exportframe::ExportMember sheetMember(exportframe::ExportMember member, const Layout &layout,
                                      const AnswerSheet &answers)
{
    member.pollsCancel = false;
    member.fill = [layout, answers](exportframe::Run &run) { fillSheet(run, layout, answers); };
    member.rowsDeletedAtEnd = {{kModelFirst, kModelLast - kModelFirst + 1}};
    return member;
}

exportframe::ExportMember photoReportMember(exportframe::ExportMember member, const Layout &layout,
                                            const AnswerSheet &answers, const PhotoList &photos)
{
    member.pollsCancel = false;
    member.fill = [layout, answers, photos](exportframe::Run &run) { fillPhotoReport(run, layout, answers, photos); };
    member.rowsDeletedAtEnd = layout.photoReportEnd;
    return member;
}

}   // namespace onerecord
