/*
 * Counts the installation's active equipment per distinct last-inspection moment between
 * :PAR_DT_INI and :PAR_DT_FIM, both inclusive; the caller binds all three parameters.
 */
#include "reports/logic/QuickChart.h"

namespace reports {

QStringList quickChartLines()
{
    return {QStringLiteral("Select DataUltVist, Count(*) From Equip Where "),
            QStringLiteral("ApIdInstEq = :PAR_ID_INST "),
            QStringLiteral("AND ActivoEq = 1 "),
            QStringLiteral("AND DataUltVist >= :PAR_DT_INI "),
            QStringLiteral("AND DataUltVist <= :PAR_DT_FIM "),
            QStringLiteral("Group By DataUltVist")};
}

}   // namespace reports
