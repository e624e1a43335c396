#pragma once

// The two equipment lists of a route in the configuration window: the
// equipment on the current route, and the equipment that can be put on it.

#include "logic/SqlLines.h"

namespace works {

// The route's equipment while no route is current: no rows.
sqllines::SqlLines noRouteEquipSql();

// The active equipment on the route in route order; `type` 0 lists every type.
sqllines::SqlLines routeEquipSql(qint32 installation, qint64 route, qint32 type);

// What the list of equipment that can be put on a route is built from.
struct AvailableChoice {
    qint32 installation = 0;
    qint32 type = 0;         // CBTipoEquip's type; 0 (no type to choose) lists nothing
    QString code;            // EdFltrCodEqPVst
    QString floor;           // EdFiltrPisoEqpVst
    QString designation;     // EdFiltrPorVstDesigEq
    QString equipment;       // EdEquipProc, an id
    bool onNoRoute = true;   // CBFltVistoriado item 0: only equipment that no route entry names
};
sqllines::SqlLines availableEquipSql(const AvailableChoice &choice);

// The entry of the equipment on the route, if there is one.
sqllines::SqlLines routeEntrySql(qint32 installation, qint64 route, qint64 equipment);

}   // namespace works
