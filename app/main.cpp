// The program's main block: settings, the embedded database when it is missing
// (with the sample site, or the site's own users alone with "--sem-exemplo"),
// the windows of every subsystem, then the main window and its connection.
// "--definir-senha-servico" writes a new service password and ends.

#include "app/Main.h"
#include "admin/RegisterService.h"
#include "admin/RegisterUsers.h"
#include "app/FirstAdministrator.h"
#include "app/MissingDatabase.h"
#include "app/Portuguese.h"
#include "app/ServicePasswordCommand.h"
#include "equipment/Register.h"
#include "logic/Settings.h"
#include "reports/Register.h"
#include "sitebuilder/SiteBuilder.h"
#include "widgets/ErrorReport.h"
#include "works/Register.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QStyle>
#include <cstring>
#include <memory>

namespace {

bool hasArgument(int argc, char *argv[], const char *argument)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], argument) == 0)
            return true;
    return false;
}

Settings *openSettings()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    return new Settings(Settings::fileFromArguments(QCoreApplication::arguments(), programDir), programDir);
}

}   // namespace

int main(int argc, char *argv[])
{
    // Setting the service password needs no screen: it runs on a terminal.
    if (hasArgument(argc, argv, "--definir-senha-servico")) {
        QCoreApplication app(argc, argv);
        const std::unique_ptr<Settings> settings(openSettings());
        return setServicePasswordCommand(*settings);
    }

    // Without TZ glibc re-reads /etc/localtime for every local moment built,
    // which is a quarter of the time spent reading a long list.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gestão de Tarnelo"));
    installPortuguese();

    const std::unique_ptr<Settings> settings(openSettings());
    if (const QStringList problems = settings->problems(); !problems.isEmpty()) {
        errors::report(nullptr, problems.join(QLatin1Char('\n')));
        return 1;
    }
    try {
        // A new embedded database shows a working sample site, unless the site
        // asks for its own users alone.
        const bool referenceOnly = hasArgument(argc, argv, "--sem-exemplo");
        setup::ensureEmbeddedDatabase(*settings, referenceOnly ? setup::Content::Site : setup::Content::Sample,
                                      {askFirstAdministrator(), askCreateMissingDatabase}, sitebuilder::buildSample);
    } catch (const std::exception &e) {
        errors::report(nullptr, QString::fromUtf8(e.what()));
        return 1;
    }

    // Each subsystem registers the windows of its menu codes here.
    registerEquipmentWindows();
    registerValidityWindows();
    registerWorksWindows();
    registerReportsWindows();
    registerUsersWindows();
    registerServiceWindows(*settings);

    TFMain main;
    main.setSettings(settings.get());
    main.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, main.size(),
                                         QGuiApplication::primaryScreen()->availableGeometry()));
    main.show();
    QCoreApplication::processEvents();   // the connecting panel is painted before the attempt
    main.VerificarLigacaoServidorBD();
    return QApplication::exec();
}
