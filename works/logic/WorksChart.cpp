/*
 * Counts the installation's active works per distinct DataUltVist, taking only those between
 * :PAR_DT_INI and :PAR_DT_FIM inclusive.
 */
#include "works/logic/WorksChart.h"

namespace works {

QStringList inspectedWorksLines()
{
    // Grouping is on the stored moment itself, so each distinct DataUltVist value gets its own
    // count.
    return {QStringLiteral("Select DataUltVist, Count(*) From Obras Where "),
            QStringLiteral("ApIdInstObr = :PAR_ID_INST "),
            QStringLiteral("AND ActivaObr = 1 "),
            QStringLiteral("AND DataUltVist >= :PAR_DT_INI "),
            QStringLiteral("AND DataUltVist <= :PAR_DT_FIM "),
            QStringLiteral("Group By DataUltVist")};
}

}   // namespace works
