#pragma once

// The reports window's 15-day chart counts the active equipment of every type
// of the installation (:PAR_ID_INST) by last-inspection moment.

#include <QStringList>

namespace reports {

QStringList quickChartLines();

}   // namespace reports
