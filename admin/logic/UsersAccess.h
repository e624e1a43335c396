#pragma once

#include "logic/WindowContext.h"

namespace users {

// Whose users the users screen deals with and who is asking: the link rows of
// the workstation's scope (UtilizGrp of the group in group mode, UtilizInst of
// the installation otherwise) and the logged-in user's rights.
struct Access {
    bool groupMode = false;
    qint32 groupId = 0;
    qint32 installationId = 0;
    bool administrator = false;
    qint32 userId = 0;   // the logged-in user
};

Access accessOf(const WindowContext &context);

// The scope's link table and its scope column ("UtilizGrp"/"ApGrp" or "UtilizInst"/"ApInst"), and the scope's id.
QString linkTable(const Access &access);
QString linkScopeColumn(const Access &access);
qint32 scopeId(const Access &access);

}   // namespace users
