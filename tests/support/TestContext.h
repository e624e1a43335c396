#pragma once

// The window context a test gives the windows it opens: the test database's
// connection and one of the site builder's installations, named as the
// chooser would name it ("Instalação 1"), single-installation mode, a user
// without administrator rights, no service mode. Workbooks are "opened" by a
// program that takes them and ends at once, as one already running would.

#include "logic/WindowContext.h"

namespace testsupport {

inline WindowContext testContext(db::Connection &connection, qint32 installation = 1)
{
    WindowContext context;
    context.connection = &connection;
    context.installation = {installation, QStringLiteral("Instalação %1").arg(installation)};
    context.files.spreadsheetProgram = QStringLiteral("true");
    return context;
}

}   // namespace testsupport
