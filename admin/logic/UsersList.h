#pragma once

// The users screen's list: the users linked to the workstation's scope, with
// their state there, searched by name and ordered by name or id.

#include "admin/logic/UsersAccess.h"
#include "logic/SqlLines.h"

#include <QString>
#include <QVariant>

namespace users {

struct ListChoice {
    Access access;
    QString search;   // EdProcuraUT: matches anywhere in the name, "%" and "_" being wildcards
    int order = 0;    // CBOrdenacao: 0 name, 1 id
    bool descending = false;
};

// A user who is not an administrator sees his own row only.
sqllines::SqlLines usersListSql(const ListChoice &choice);

// AuxEstado: what the grid shows of a state, spelled as the users know it
// ("admnistrador" included); empty for a code outside 0..2.
QString stateText(const QVariant &state);

}   // namespace users
