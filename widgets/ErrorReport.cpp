#include "widgets/ErrorReport.h"

#include "widgets/Modal.h"

#include <QCoreApplication>

namespace errors {

void report(QWidget *parent, const QString &message)
{
    QString html = message.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    modal::information(parent, QCoreApplication::applicationName(), html);
}

}   // namespace errors
