#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace testsupport {

QString saveScreenshot(QWidget *window, const QString &name)
{
    window->resize(1280, 720);
    window->show();
    QCoreApplication::processEvents();
    const QString folder =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screenshots"));
    QDir().mkpath(folder);
    const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
    return window->grab().save(file) ? file : QString();
}

}   // namespace testsupport
