// The program's main block: settings, the embedded database when it is missing,
// the windows of every subsystem, then the main window and its connection.

#include "app/Main.h"
#include "app/PrimeiroAdministrador.h"
#include "equipment/Register.h"
#include "logic/Settings.h"
#include "widgets/ErrorReport.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QStyle>

int main(int argc, char *argv[])
{
    // Without TZ glibc re-reads /etc/localtime for every local moment built,
    // which is a quarter of the time spent reading a long list.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gestão de Tarnelo"));

    const QString programDir = QCoreApplication::applicationDirPath();
    Settings settings(Settings::fileFromArguments(QCoreApplication::arguments(), programDir), programDir);
    try {
        setup::ensureEmbeddedDatabase(settings, perguntarPrimeiroAdministrador);
    } catch (const std::exception &e) {
        errors::report(nullptr, QString::fromUtf8(e.what()));
        return 1;
    }

    // Each subsystem registers the windows of its menu codes here.
    registerEquipmentWindows();
    registerValidityWindows();

    TFMain main;
    main.setSettings(&settings);
    main.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, main.size(),
                                         QGuiApplication::primaryScreen()->availableGeometry()));
    main.show();
    QCoreApplication::processEvents();   // the connecting panel is painted before the attempt
    main.VerificarLigacaoServidorBD();
    return QApplication::exec();
}
