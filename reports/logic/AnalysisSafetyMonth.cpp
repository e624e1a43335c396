/*
 * Fills the 31-day safety sheet: header cells on sheet 1, then on sheet 2 the day labels and a
 * count for each equipment type and day. labelDays computes the day windows once, and all ten
 * types reuse them. Each count is one statement run through the Counter.
 */
#include "reports/logic/AnalysisSafetyMonth.h"

#include "logic/CalendarDays.h"
#include "logic/DaySlots.h"
#include "reports/logic/CellWrites.h"
#include "xls/Workbook.h"

namespace analyses {

using reports::dateCell;
using reports::integerCell;
using reports::textCell;

namespace {

constexpr int kDays = 31;

struct DayWindow {
    QDateTime start;
    QDateTime end;
};

sqllines::SqlLines inspections(const QuestionIds &questions, const DayWindow &day)
{
    sqllines::SqlLines sql;
    sql.lines = {QStringLiteral("select count (DISTINCT DataHis) "),
                 QStringLiteral("from Historial "),
                 QStringLiteral("Where "),
                 QStringLiteral("ApIdInstHis = :PAR_ID_INST "),
                 QStringLiteral("AND ApQuestaoHis >= :PAR_Q_INI AND ApQuestaoHis <= :PAR_Q_FIM "),
                 QStringLiteral("AND (DataHis >= :PAR_DTINI AND DataHis <= :PAR_DTFIM) ")};
    sql.bind(QStringLiteral("PAR_Q_INI"), int(questions.first));
    sql.bind(QStringLiteral("PAR_Q_FIM"), int(questions.last));
    sql.bind(QStringLiteral("PAR_DTINI"), day.start);
    sql.bind(QStringLiteral("PAR_DTFIM"), day.end);
    return sql;
}

// Day i (1..31) is today minus i - 1 days, in row i + 2.
std::array<DayWindow, kDays> labelDays(xls::Workbook &book, const QDate &today)
{
    std::array<DayWindow, kDays> days;
    for (int i = 1; i <= kDays; ++i) {
        // i = 1 is today itself and i = 31 is 30 days back.
        const QDate day = calendar::minusDays(today, i - 1);
        days[i - 1] = {calendar::dayStart(day), calendar::dayEnd(day)};
        textCell(book, i + 2, 2, dayLabel(day));
        textCell(book, i + 2, 1, weekdayText(day));
    }
    return days;
}

}   // namespace

QString dayLabel(const QDate &day)
{
    return day.toString(QStringLiteral("dd/MM"));
}

void analyseSafetyMonth(xls::Workbook &book, const AnalysisRun &run)
{
    const QDate today = run.clock().date();
    textCell(book, 8, 1, run.installationName);
    // Header cells are written while sheet 1 is still active, so the switch to sheet 2 has to come
    // after them and before labelDays.
    dateCell(book, 31, 39, QDateTime(today, QTime(0, 0)));
    book.setActiveSheet(2);
    const std::array<DayWindow, kDays> days = labelDays(book, today);
    Counter counter(run);
    for (int type = 1; type <= 10; ++type) {
        // The inner break only ends this type; the next type's poll then returns, leaving the
        // remaining columns unwritten.
        if (run.cancelled())
            return;
        for (int i = 1; i <= kDays; ++i) {
            if (run.cancelled())
                break;
            run.progress(QStringLiteral("Tp. equip:%1 Dia:%2").arg(type).arg(i));
            // Type 3 reads kTypeQuestions[2], question ids 24 to 26.
            const qint64 found = counter.count(inspections(kTypeQuestions[type - 1], days[i - 1]));
            // A zero count writes empty text, so the sheet shows a blank rather than 0.
            if (found != 0)
                integerCell(book, i + 2, type + 2, found);
            else
                textCell(book, i + 2, type + 2, QString());
        }
    }
}

}   // namespace analyses
