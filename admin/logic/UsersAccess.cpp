/*
 * Maps the window context onto the users screen's scope and rights, and chooses the group or
 * installation table, column and id from groupMode.
 */
#include "admin/logic/UsersAccess.h"

namespace users {

Access accessOf(const WindowContext &context)
{
    return {context.groupMode, context.groupId, context.installation.id, context.administrator, context.userId};
}

QString linkTable(const Access &access)
{
    return access.groupMode ? QStringLiteral("UtilizGrp") : QStringLiteral("UtilizInst");
}

QString linkScopeColumn(const Access &access)
{
    return access.groupMode ? QStringLiteral("ApGrp") : QStringLiteral("ApInst");
}

qint32 scopeId(const Access &access)
{
    return access.groupMode ? access.groupId : access.installationId;
}

}   // namespace users
