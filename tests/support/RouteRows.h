#pragma once

// Inspection forms, their routes and the equipment on them, written through
// the data layer on a database that the site builder made.

#include "tests/support/Rows.h"

namespace testrows {

// One VistForm row.
qint64 addForm(db::Connection &connection, const QString &description, qint32 position, qint32 active = 1,
               qint32 installation = 1);
// One Roteiro row of `form`.
qint64 addRoute(db::Connection &connection, qint64 form, const QString &description, qint32 position, qint32 active = 1,
                qint32 installation = 1);
// One EquipRot row: `equipment` at `position` on `route`.
qint64 addRouteEntry(db::Connection &connection, qint64 form, qint64 route, qint64 equipment, qint32 position,
                     qint32 installation = 1);
// One Questoes row of an equipment type, at the end of its questions.
qint64 addQuestion(db::Connection &connection, const QString &text, qint32 type = 1);

}   // namespace testrows
