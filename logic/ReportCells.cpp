#include "logic/ReportCells.h"

#include "xls/Workbook.h"

namespace reportcells {

void setText(xls::Workbook &book, int row, int col, const QString &value)
{
    book.setCellText(row, col,
                     std::u16string_view(reinterpret_cast<const char16_t *>(value.utf16()), size_t(value.size())));
}

void beforeSaving(xls::Workbook &book, const std::vector<RowSpan> &modelRows, bool twoSheets)
{
    for (const RowSpan &rows : modelRows)
        book.deleteRows(rows.first, rows.count);
    if (twoSheets)
        book.setActiveSheet(1);
}

QString dateText(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString joinedLines(const QString &text)
{
    QString joined = text;
    joined.remove(QLatin1Char('\r'));
    joined.remove(QLatin1Char('\n'));
    return joined;
}

}   // namespace reportcells
