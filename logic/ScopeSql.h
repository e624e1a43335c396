#pragma once

// The shell's reads of the workstation's scope: the group, its installations in
// the chooser's order, the single installation, and the users the login offers.

#include "logic/SqlLines.h"

namespace scopesql {

sqllines::SqlLines groupSql(qint32 groupId);
sqllines::SqlLines groupInstallationsSql(qint32 groupId);
sqllines::SqlLines installationSql(qint32 installationId);
// The users in service of the group (group mode) or of the installation, by name.
sqllines::SqlLines loginUsersSql(bool groupMode, qint32 groupId, qint32 installationId);

}   // namespace scopesql
