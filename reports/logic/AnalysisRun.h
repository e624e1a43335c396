#pragma once

// What drives one analysis of the reports window: the window's queries its
// counts run on (closed by the window when the report ends), the installation they count (read afresh at every bind, as the window reads
// its chooser), the installation named in the title cells, the clock, and the two
// sides of the progress window: the progress text (pending messages are processed
// there) and the cancel flag. The analysis writes into a workbook that the caller
// opened from the template, sheet 1 active, and saves afterwards.

#include "db/Query.h"
#include "logic/SqlLines.h"
#include "reports/logic/AnalysisMonths.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace xls {
class Workbook;
}

namespace analyses {

struct AnalysisRun {
    db::Query *MSGraf = nullptr;    // every count and the frequency list
    db::Query *MSQuest = nullptr;   // the works questions
    std::function<qint32()> installationId;
    QString installationName;
    MonthNames cMeses;
    std::function<QDateTime()> clock;
    std::function<void(const QString &)> progress;
    std::function<bool()> cancelled;
};

// The counts of an analysis on MSGraf, one statement after the other.
class Counter {
public:
    explicit Counter(const AnalysisRun &run);

    // `sql` with :PAR_ID_INST bound to the installation of the moment, read as
    // the whole number in the first column of its one row.
    qint64 count(sqllines::SqlLines sql);
    // The statement's rows, open for the caller (the frequency list).
    db::Query &open(sqllines::SqlLines sql);

private:
    sqllines::SqlLines withInstallation(sqllines::SqlLines sql) const;

    const AnalysisRun &m_run;
    db::Query &m_query;
};

}   // namespace analyses
