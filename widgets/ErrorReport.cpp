/*
 * Shows a plain-text error as escaped HTML in the information box and counts the open boxes, which
 * reportOpen reads.
 */
#include "widgets/ErrorReport.h"

#include "widgets/Modal.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace errors {

namespace {
int openReports = 0;
}

void report(QWidget *parent, const QString &message, const QString &technical)
{
    QString html = message.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    ++openReports;
    // The guard lowers the count when the box closes or its call throws, so reportOpen does not
    // stay true after a failed box.
    const auto closed = qScopeGuard([] { --openReports; });
    modal::information(parent, QCoreApplication::applicationName(), html, modal::Look::Plain, technical);
}

bool reportOpen()
{
    return openReports > 0;
}

}   // namespace errors
