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
    if (!value.isValid())
        return {};
    const QDate day = value.date();
    // Written digit by digit: a listing writes thousands of dates, and
    // QDateTime::toString reads its format again at every call.
    if (day.year() < 1 || day.year() > 9999)
        return value.toString(QStringLiteral("dd.MM.yyyy"));
    QString text(10, QLatin1Char('.'));
    QChar *out = text.data();
    const auto digits = [out](int first, int count, int number) {
        for (int i = first + count - 1; i >= first; --i, number /= 10)
            out[i] = QLatin1Char(char('0' + number % 10));
    };
    digits(0, 2, day.day());
    digits(3, 2, day.month());
    digits(6, 4, day.year());
    return text;
}

QString joinedLines(const QString &text)
{
    QString joined = text;
    joined.remove(QLatin1Char('\r'));
    joined.remove(QLatin1Char('\n'));
    return joined;
}

}   // namespace reportcells
