#include "widgets/OneRecordReport.h"

#include "db/Query.h"
#include "logic/PhotoImage.h"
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

int rowsHeight(const xls::Workbook &book, int first, int last)
{
    int twips = 0;
    for (int r = first; r <= last; ++r)
        twips += book.getRowHeight(r);
    return twips;
}

// What a printed page of the sheet holds: its first page, the cover, which the
// templates make as tall as a page (0 when the sheet has no page break).
int pageHeight(const xls::Workbook &book)
{
    const std::vector<int> breaks = book.hPageBreaks();
    return breaks.empty() ? 0 : rowsHeight(book, 1, breaks.front() - 1);
}

// The photographs start on a page of their own, at `sectionRow`, and no block
// is split between two pages: a block that would end past its page starts the
// next one. Blocks are measured once written, their remark's rows grown.
class PhotoPages {
public:
    PhotoPages(xls::Workbook &book, int sectionRow) : m_book(book), m_page(pageHeight(book)), m_next(sectionRow)
    {
        m_book.insertHPageBreak(sectionRow);
    }
    // The block of rows first..last is written.
    void placed(int first, int last)
    {
        m_used += rowsHeight(m_book, m_next, first - 1);
        const int block = rowsHeight(m_book, first, last);
        if (m_page > 0 && m_used > 0 && m_used + block > m_page) {
            m_book.insertHPageBreak(first);
            m_used = 0;
        }
        m_used += block;
        m_next = last + 1;
    }

private:
    xls::Workbook &m_book;
    int m_page;
    int m_next;       // the first row not yet counted on the page
    int m_used = 0;   // twips of the page filled so far
};

// Each photograph is decoded only as far as the screen shows it, to know that
// it can be read; the workbook gets its stored bytes. One that cannot be read
// takes no block and is named in the run's notice.
void writePhotos(exportframe::Run &run, const PhotoList &photos, int sectionRow, int firstRow)
{
    xls::Workbook &book = run.book();
    PhotoPages pages(book, sectionRow);
    QStringList skipped;
    int p = firstRow;
    for (photos.first(); !photos.atEnd(); photos.next()) {
        const Photo current = photos.current();
        if (current.bytes.size() <= 4)
            continue;
        const photo::Decoded decoded = photo::decode(current.bytes, photo::screenBox());
        if (decoded.image.isNull()) {
            skipped << QStringLiteral("id. %1 de %2: %3")
                           .arg(current.id)
                           .arg(exportframe::dateText(current.date), decoded.problem);
            continue;
        }
        if (photos.show)
            photos.show(decoded.image);
        reportpicture::writeScratch(run.files().folder, reportpicture::placeableBytes(current.bytes, decoded.image));
        reportpicture::AdicionarFotoXls(book, run.files().folder, p, 4, 5, 5);
        run.date(p, 10, current.date);
        // Merged before the remark is written, so that its rows grow to the remark's lines.
        book.mergeCells(p + 2, 10, p + 4, 30);
        run.text(p + 2, 10, current.remark);
        pages.placed(p, p + kPhotoBlockRows - 1);
        p += kPhotoBlockRows;
    }
    if (!skipped.isEmpty())
        run.notice(skippedPhotosNotice(skipped));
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
                     photos.asString(QStringLiteral("ObsFt")), photos.asInt(QStringLiteral("IdRegFt"))};
    };
    list.show = std::move(show);
    return list;
}

QString skippedPhotosNotice(const QStringList &lines)
{
    return QStringLiteral("Fotografias que não puderam ser lidas e ficaram fora do relatório:\n") + lines.join(u'\n');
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
    run.book().insertAndCopyRows(kPhotoHeading, kPhotoHeading, q + 2, 1);
    // No pending messages are processed while the photographs are placed.
    writePhotos(run, photos, q, q + 4);
}

namespace {

exportframe::ExportMember recordFrame(const RecordSource &source, const QString &templateFile, const QString &prefix)
{
    exportframe::ExportMember member;
    member.window = source.window;
    member.templateFile = templateFile;
    member.moment = exportframe::Moment::Compact;
    db::Query *list = source.list;
    member.sourceIsEmpty = [list] { return !list->hasCurrentRow(); };
    if (list->hasCurrentRow())
        member.namePrefix = prefix + list->asString(source.keyField) + QLatin1Char('_');
    return member;
}

Layout layoutOf(const RecordSource &source)
{
    return !source.list->hasCurrentRow() ? Layout() : source.layout();
}

}   // namespace

exportframe::ExportMember sheetOf(const RecordSource &source, const QString &templateFile, const QString &prefix)
{
    return sheetMember(recordFrame(source, templateFile, prefix), layoutOf(source), *source.answers);
}

exportframe::ExportMember photoReportOf(const RecordSource &source, const QString &templateFile, const QString &prefix,
                                        const PhotoList &photos)
{
    return photoReportMember(recordFrame(source, templateFile, prefix), layoutOf(source), *source.answers, photos);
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
