/*
 * Builds the yearly works sheet: the header on sheet 1, then on sheet 2 three counts and a
 * percentage for each of the twelve past months. A list of open non-conforming questions over the
 * whole twelve-month window follows. The question texts are loaded on MSQuest before counting
 * starts. Every count and the frequency list share MSGraf through one Counter, so the list's rows
 * are read only after all counts and then closed.
 */
#include "reports/logic/AnalysisWorksYear.h"

#include "reports/logic/AnalysisMonths.h"
#include "reports/logic/CellWrites.h"
#include "xls/Workbook.h"

#include <QHash>

namespace analyses {

using reports::dateCell;
using reports::integerCell;
using reports::textCell;

namespace {

using Months = std::array<TMesAnaliseObras, 12>;

sqllines::SqlLines nonConforming(const TMesAnaliseObras &month)
{
    return inMonth({QStringLiteral("Select Count(*) "), QStringLiteral("from HistorialObr "), QStringLiteral("Where "),
                    QStringLiteral("SitParaResolvObr = 1 "), QStringLiteral("AND ApIdInstHisObr = :PAR_ID_INST "),
                    QStringLiteral("AND (DataHisObr >= :PAR_DTINI AND DataHisObr <= :PAR_DTFIM) ")},
                   month);
}

// Works that ended within the month after starting before it, started within
// it and end after it, lie wholly within it, or span it; a work without both
// dates matches none of these.
sqllines::SqlLines runningWorks(const TMesAnaliseObras &month)
{
    // With PAR_DT_ANA_INI and PAR_DT_ANA_FIM bound to the month's window, a work spanning January
    // to March counts in each of the three months.
    return inMonth(
        {QStringLiteral("Select Count(*) "), QStringLiteral("from Obras "), QStringLiteral("Where "),
         QStringLiteral("ApIdInstObr = :PAR_ID_INST "), QStringLiteral("AND ("),
         QStringLiteral("(DataInicio <= :PAR_DT_ANA_INI AND DataFim >= :PAR_DT_ANA_INI AND DataFim <= "
                        ":PAR_DT_ANA_FIM ) "),
         QStringLiteral(" OR "),
         QStringLiteral("(DataInicio >= :PAR_DT_ANA_INI AND DataInicio <= :PAR_DT_ANA_FIM AND DataFim >= "
                        ":PAR_DT_ANA_FIM ) "),
         QStringLiteral(" OR "), QStringLiteral("(DataInicio >= :PAR_DT_ANA_INI AND DataFim <= :PAR_DT_ANA_FIM) "),
         QStringLiteral(" OR "), QStringLiteral("(DataInicio <= :PAR_DT_ANA_INI AND DataFim >= :PAR_DT_ANA_FIM ) "),
         QStringLiteral(") ")},
        month, QStringLiteral("PAR_DT_ANA_INI"), QStringLiteral("PAR_DT_ANA_FIM"));
}

sqllines::SqlLines allAnswers(const TMesAnaliseObras &month)
{
    return inMonth({QStringLiteral("Select Count(*) "), QStringLiteral("from HistorialObr "), QStringLiteral("Where "),
                    QStringLiteral("ApIdInstHisObr = :PAR_ID_INST "),
                    QStringLiteral("AND (DataHisObr >= :PAR_DTINI AND DataHisObr <= :PAR_DTFIM) ")},
                   month);
}

sqllines::SqlLines mostFrequent(const Months &months)
{
    sqllines::SqlLines sql;
    sql.lines = {QStringLiteral("SELECT ApQuestaoHisObr, count(*) nVezes "),
                 QStringLiteral("from HistorialObr "),
                 QStringLiteral("Where "),
                 QStringLiteral("SitParaResolvObr = 1 AND ApIdInstHisObr = :PAR_ID_INST "),
                 QStringLiteral("AND (DataHisObr >= :PAR_DTINI AND DataHisObr <= :PAR_DTFIM) "),
                 QStringLiteral("GROUP BY ApQuestaoHisObr order by nVezes DESC")};
    // One window from the first entry's start to the last entry's end covers all twelve months in
    // a single statement.
    sql.bind(QStringLiteral("PAR_DTINI"), months.front().start());
    sql.bind(QStringLiteral("PAR_DTFIM"), months.back().end());
    return sql;
}

// The works questions, read once and searched in memory.
QHash<qint64, QString> worksQuestions(db::Query &query)
{
    sqllines::SqlLines sql;
    sql.lines = {QStringLiteral("Select IdRegQstObr, QuestaoObr from QuestoesObr")};
    sqllines::reopen(query, sql);
    QHash<qint64, QString> questions;
    // The id is the key for the lookups in writeMostFrequent; a repeated id keeps the last text
    // read.
    for (query.first(); !query.eof(); query.next())
        questions.insert(query.asInt(QStringLiteral("IdRegQstObr")), query.asString(QStringLiteral("QuestaoObr")));
    return questions;
}

void writeHeader(xls::Workbook &book, const AnalysisRun &run, const QDate &today, const QString &period)
{
    textCell(book, 8, 1, run.installationName);
    dateCell(book, 45, 24, QDateTime(today, QTime(0, 0)));
    textCell(book, 50, 1, period);
    textCell(book, 68, 1, period);
    // Row 98 puts the list title before the period.
    textCell(book, 98, 1, QStringLiteral("SITUAÇÕES NÃO CONFORME DE ") + period);
}

void countMonths(Months &months, Counter &counter, const AnalysisRun &run)
{
    for (TMesAnaliseObras &month : months) {
        if (run.cancelled())
            return;
        run.progress(QStringLiteral("Não conforme..."));
        // Three counts per month on the one query; a cancel leaves later months' counters at zero.
        month.NaoConforme = counter.count(nonConforming(month));
        month.ObrasDecorr = counter.count(runningWorks(month));
        month.PntChecados = counter.count(allAnswers(month));
    }
}

void writeMonths(xls::Workbook &book, Months &months, const AnalysisRun &run)
{
    for (int i = 1; i <= 12; ++i) {
        if (run.cancelled())
            return;
        TMesAnaliseObras &month = months[i - 1];
        textCell(book, 2, i + 1, month.wNomeMes);
        integerCell(book, 3, i + 1, month.NaoConforme);
        integerCell(book, 4, i + 1, month.PntChecados);
        // Rows 3 to 5 hold the counts and row 6 the percentage, one column i + 1 per month.
        integerCell(book, 5, i + 1, month.ObrasDecorr);
        month.PercPntNaoCF = double(wholePercent(month.NaoConforme, month.PntChecados));
        book.setCellNumber(6, i + 1, month.PercPntNaoCF);
    }
}

// From row 9, one row per question; row 8 is the row copied when more than two are needed.
void writeMostFrequent(xls::Workbook &book, Counter &counter, const Months &months,
                       const QHash<qint64, QString> &questions)
{
    db::Query &rows = counter.open(mostFrequent(months));
    const int found = rows.recordCount();
    // The template holds rows 9 and 10; five questions add found - 2 = 3 more rows copied from row
    // 8.
    if (found > 2)
        book.insertAndCopyRows(8, 8, 10, found - 2);
    int row = 9;
    for (rows.first(); !rows.eof(); rows.next()) {
        // A question id without a loaded text is skipped and takes no row.
        const auto question = questions.constFind(rows.asInt(QStringLiteral("ApQuestaoHisObr")));
        if (question == questions.constEnd())
            continue;
        textCell(book, row, 1, *question);
        integerCell(book, row, 2, rows.asInt(QStringLiteral("nVezes")));
        ++row;
    }
    // Closing here ends the frequency list's use of MSGraf.
    rows.close();
}

}   // namespace

void analyseWorksYear(xls::Workbook &book, const AnalysisRun &run)
{
    const QDate today = run.clock().date();
    Months months = pastMonths<TMesAnaliseObras>(today, run.cMeses);
    writeHeader(book, run, today, periodText(months));
    book.setActiveSheet(2);
    // The texts are read once on MSQuest, which leaves MSGraf for the counts and the open
    // frequency list.
    const QHash<qint64, QString> questions = worksQuestions(*run.MSQuest);
    Counter counter(run);
    countMonths(months, counter, run);
    writeMonths(book, months, run);
    writeMostFrequent(book, counter, months, questions);
}

}   // namespace analyses
