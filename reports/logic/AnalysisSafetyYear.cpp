/*
 * Builds the yearly safety sheet in a fixed sequence: the header on sheet 1, then on sheet 2 the
 * past-month counts and their rows with percentages. Four rows of equipment by type follow, then
 * last inspections per month and type, then expiries in the coming months. Every figure is one
 * count statement built here, and Counter binds the installation into each. The past-month array
 * is shared: countPastMonths fills its counters and writePastMonths reads them and stores the
 * percentage, so the two must run in that order.
 */
#include "reports/logic/AnalysisSafetyYear.h"

#include "logic/CalendarDays.h"
#include "reports/logic/AnalysisMonths.h"
#include "reports/logic/CellWrites.h"
#include "xls/Workbook.h"

namespace analyses {

using reports::dateCell;
using reports::integerCell;
using reports::textCell;

namespace {

using PastMonths = std::array<TMesAnaliseSeg, 12>;
using NextMonths = std::array<TMesPrevisaoSeg, 12>;

// Types 1 to 8 into columns B to I; types 9 and 10 are not counted.
constexpr int kLastType = 8;

// Open non-conformities are the month's answers still marked SitParaResolv = 1.
sqllines::SqlLines nonConforming(const TMesAnaliseSeg &month)
{
    return inMonth({QStringLiteral("Select Count(*) "), QStringLiteral("from Historial "), QStringLiteral("Where "),
                    QStringLiteral("SitParaResolv = 1 "), QStringLiteral("AND ApIdInstHis = :PAR_ID_INST "),
                    QStringLiteral("AND (DataHis >= :PAR_DTINI AND DataHis <= :PAR_DTFIM) ")},
                   month);
}

sqllines::SqlLines allAnswers(const TMesAnaliseSeg &month)
{
    return inMonth({QStringLiteral("Select Count(*) "), QStringLiteral("from Historial "), QStringLiteral("Where "),
                    QStringLiteral("ApIdInstHis = :PAR_ID_INST "),
                    QStringLiteral("AND (DataHis >= :PAR_DTINI AND DataHis <= :PAR_DTFIM) ")},
                   month);
}

// Only the equipment-type parameter is bound here; Counter binds the installation later.
sqllines::SqlLines ofType(QStringList lines, int type)
{
    sqllines::SqlLines sql;
    sql.lines = std::move(lines);
    sql.bind(QStringLiteral("PAR_TP_EQUIP"), type);
    return sql;
}

QStringList activeEquipmentLines()
{
    return {QStringLiteral("SELECT count(*) "), QStringLiteral("from Equip "), QStringLiteral("Where "),
            QStringLiteral("ActivoEq = 1 AND "),
            QStringLiteral("ApTpEq = :PAR_TP_EQUIP AND ApIdInstEq = :PAR_ID_INST ")};
}

// The join yields one row per validity record, so an equipment with several records counts once
// per record.
QStringList validityRecordLines()
{
    return {QStringLiteral("SELECT count(*) "),
            QStringLiteral("from Equip, EquipProcVal "),
            QStringLiteral("Where "),
            QStringLiteral("ActivoEq = 1 AND "),
            QStringLiteral("ApTpEq = :PAR_TP_EQUIP AND ApIdInstEq = :PAR_ID_INST "),
            QStringLiteral("AND IdRegEq = ApEqVal ")};
}

// Counts records whose DataValidade is strictly before moment: row 11 passes the clock, row 12 the
// end of the day 30 days back.
sqllines::SqlLines expiredBefore(int type, const QDateTime &moment)
{
    sqllines::SqlLines sql = ofType(validityRecordLines() << QStringLiteral("AND DataValidade < :PAR_DT_VAL "), type);
    sql.bind(QStringLiteral("PAR_DT_VAL"), moment);
    return sql;
}

// A count of one type in one month.
sqllines::SqlLines ofTypeInMonth(QStringList lines, int type, const TMesPrevisaoSeg &month)
{
    // inMonth binds the default PAR_DTINI and PAR_DTFIM names, which both statements below use.
    sqllines::SqlLines sql = inMonth(std::move(lines), month);
    sql.bind(QStringLiteral("PAR_TP_EQUIP"), type);
    return sql;
}

sqllines::SqlLines lastInspected(int type, const TMesAnaliseSeg &month)
{
    return ofTypeInMonth({QStringLiteral("Select Count(*) "), QStringLiteral("from Equip "), QStringLiteral("Where "),
                          QStringLiteral("ActivoEq = 1 AND "), QStringLiteral("ApTpEq = :PAR_TP_EQUIP AND "),
                          QStringLiteral("ApIdInstEq = :PAR_ID_INST AND "),
                          QStringLiteral("(DataUltVist >= :PAR_DTINI AND DataUltVist <= :PAR_DTFIM) ")},
                         type, month);
}

sqllines::SqlLines expiring(int type, const TMesPrevisaoSeg &month)
{
    // The installation filter here is ApIdInstVal on the validity record, not ApIdInstEq on the
    // equipment.
    return ofTypeInMonth({QStringLiteral("Select Count(*) "), QStringLiteral("from EquipProcVal, Equip "),
                          QStringLiteral("Where "), QStringLiteral("IdRegEq = ApEqVal AND "),
                          QStringLiteral("ActivoEq = 1 AND "), QStringLiteral("ApTpEq = :PAR_TP_EQUIP AND "),
                          QStringLiteral("ApIdInstVal = :PAR_ID_INST AND "),
                          QStringLiteral("(DataValidade >= :PAR_DTINI AND DataValidade <= :PAR_DTFIM) ")},
                         type, month);
}

void writeHeader(xls::Workbook &book, const AnalysisRun &run, const QDate &today, const PastMonths &past,
                 const NextMonths &next)
{
    textCell(book, 8, 1, run.installationName);
    dateCell(book, 45, 24, QDateTime(today, QTime(0, 0)));
    // With today in March 2020, the past period runs from April 2019 to March 2020 and the next
    // one from March 2020 to February 2021.
    textCell(book, 50, 1, periodText(past));
    textCell(book, 148, 1, periodText(next));
}

void countPastMonths(PastMonths &months, Counter &counter, const AnalysisRun &run)
{
    // A cancel leaves the remaining months' counters at their zero defaults.
    for (TMesAnaliseSeg &month : months) {
        if (run.cancelled())
            return;
        run.progress(QStringLiteral("Não conforme..."));
        month.NaoConforme = counter.count(nonConforming(month));
        month.PntChecados = counter.count(allAnswers(month));
    }
}

void writePastMonths(xls::Workbook &book, PastMonths &months, const AnalysisRun &run)
{
    for (int i = 1; i <= 12; ++i) {
        if (run.cancelled())
            return;
        TMesAnaliseSeg &month = months[i - 1];
        // Month i goes into column i + 1, B to M, with its name heading rows 2 and 15.
        textCell(book, 2, i + 1, month.wNomeMes);
        textCell(book, 15, i + 1, month.wNomeMes);
        integerCell(book, 3, i + 1, month.NaoConforme);
        integerCell(book, 4, i + 1, month.PntChecados);
        // No answers gives 0; 3 of 40 gives 300 / 40 = 7 rest 20, twice 40 equals whole, 7 is odd,
        // so 8.
        month.PercPntNaoCF = double(wholePercent(month.NaoConforme, month.PntChecados));
        book.setCellNumber(5, i + 1, month.PercPntNaoCF);
    }
}

// One row of the equipment by type: a pass over types 1 to 8.
void countByType(xls::Workbook &book, int row, Counter &counter, const AnalysisRun &run,
                 const std::function<sqllines::SqlLines(int type)> &statement)
{
    // Type t goes into column t + 1, so types 1 to 8 fill B to I.
    for (int type = 1; type <= kLastType; ++type) {
        if (run.cancelled())
            return;
        run.progress(QStringLiteral("Tipo Equip:") + QString::number(type));
        integerCell(book, row, type + 1, counter.count(statement(type)));
    }
}

void countEquipmentByType(xls::Workbook &book, const QDate &today, Counter &counter, const AnalysisRun &run)
{
    countByType(book, 9, counter, run, [](int type) { return ofType(activeEquipmentLines(), type); });
    countByType(book, 10, counter, run, [](int type) { return ofType(validityRecordLines(), type); });
    // run.clock() is read at each type's statement, so row 11 compares against the moment of that
    // statement, not one fixed instant.
    countByType(book, 11, counter, run, [&run](int type) { return expiredBefore(type, run.clock()); });
    // Today 31 March gives the last moment of 1 March.
    const QDateTime monthAgo = calendar::dayEnd(calendar::minusDays(today, 30));
    countByType(book, 12, counter, run, [&monthAgo](int type) { return expiredBefore(type, monthAgo); });
}

void countLastInspections(xls::Workbook &book, const PastMonths &months, Counter &counter, const AnalysisRun &run)
{
    for (int i = 1; i <= 12; ++i) {
        if (run.cancelled())
            return;
        run.progress(QStringLiteral("Análise do mês:") + QString::number(i));
        // Rows 16 to 23 hold types 1 to 8; the inner loop has no poll, so a cancel takes effect at
        // the next month.
        for (int type = 1; type <= kLastType; ++type)
            integerCell(book, 15 + type, i + 1, counter.count(lastInspected(type, months[i - 1])));
    }
}

void countExpiries(xls::Workbook &book, const NextMonths &months, Counter &counter, const AnalysisRun &run)
{
    for (int i = 1; i <= 12; ++i) {
        if (run.cancelled())
            return;
        run.progress(QStringLiteral("Análise do mês:") + QString::number(i));
        textCell(book, 27, i + 1, months[i - 1].wNomeMes);
        // Rows 28 to 35 hold types 1 to 8 under the month name in row 27.
        for (int type = 1; type <= kLastType; ++type)
            integerCell(book, 27 + type, i + 1, counter.count(expiring(type, months[i - 1])));
    }
}

}   // namespace

void analyseSafetyYear(xls::Workbook &book, const AnalysisRun &run)
{
    const QDate today = run.clock().date();
    // past is not const because writePastMonths stores each percentage into it.
    PastMonths past = pastMonths<TMesAnaliseSeg>(today, run.cMeses);
    const NextMonths next = nextMonths(today, run.cMeses);
    writeHeader(book, run, today, past, next);
    book.setActiveSheet(2);
    Counter counter(run);
    countPastMonths(past, counter, run);
    writePastMonths(book, past, run);
    // Each later step polls the cancel flag itself, so after a cancel it returns at its first
    // poll.
    countEquipmentByType(book, today, counter, run);
    countLastInspections(book, past, counter, run);
    countExpiries(book, next, counter, run);
}

}   // namespace analyses
