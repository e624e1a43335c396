#pragma once

#include <QStringList>

namespace works {

// The works member of the 15-day chart: active works of the installation
// (:PAR_ID_INST) by last-inspection moment.
QStringList inspectedWorksLines();

}   // namespace works
