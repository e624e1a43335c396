#pragma once

// The window context a test gives the windows it opens: the test database's
// connection and one of the site builder's installations, named as the
// chooser would name it ("Instalação 1"), single-installation mode, a user
// without administrator rights, no service mode. Workbooks are "opened" by a
// program that takes them and ends at once, as one already running would. The
// long runs are the test program's one instance, as the main window's are.

#include "logic/WindowContext.h"
#include "widgets/WindowedLongRuns.h"

namespace testsupport {

// The test program's long runs; its progress window while an export runs.
inline WindowedLongRuns &longRuns()
{
    static WindowedLongRuns runs;
    return runs;
}

inline TFJanelaCancelarProcesso *progressWindow()
{
    return longRuns().progressWindow();
}

// The context of a window that produces workbooks with `files`.
inline WindowContext workbookContext(const ProgramFiles &files)
{
    WindowContext context;
    context.files = files;
    context.longRuns = &longRuns();
    return context;
}

inline WindowContext testContext(db::Connection &connection, qint32 installation = 1)
{
    WindowContext context;
    context.connection = &connection;
    context.installation = {installation, QStringLiteral("Instalação %1").arg(installation)};
    context.files.spreadsheetProgram = QStringLiteral("true");
    context.longRuns = &longRuns();
    return context;
}

// A window's context in the reference database's group "Grupo Quelvorn" whose
// installation chooser shows what `chooser` holds when asked (set here to the
// context's installation): a test turns the chooser by assigning to it.
inline WindowContext chooserContext(db::Connection &connection, Installation &chooser)
{
    WindowContext context = testContext(connection);
    context.groupName = QStringLiteral("Grupo Quelvorn");
    chooser = context.installation;
    context.chooser = [&chooser] { return chooser; };
    return context;
}

}   // namespace testsupport
