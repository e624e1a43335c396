/*
 * Counter sends every analysis statement through the run's MSGraf query and binds the installation
 * id just before each run. count reads one value; open leaves the rows for the caller.
 */
#include "reports/logic/AnalysisRun.h"

namespace analyses {

Counter::Counter(const AnalysisRun &run) : m_run(run), m_query(*run.MSGraf) {}

sqllines::SqlLines Counter::withInstallation(sqllines::SqlLines sql) const
{
    sql.bind(QStringLiteral("PAR_ID_INST"), m_run.installationId());
    return sql;
}

qint64 Counter::count(sqllines::SqlLines sql)
{
    return sqllines::lookup(m_query, withInstallation(std::move(sql))).toLongLong();
}

db::Query &Counter::open(sqllines::SqlLines sql)
{
    sqllines::reopen(m_query, withInstallation(std::move(sql)));
    return m_query;
}

}   // namespace analyses
