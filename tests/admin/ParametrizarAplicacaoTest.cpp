// The service tools' screen as the menu dispatch opens it (code 60): its
// controls at start, and the password of the users it creates, taken from the
// settings (built in as four digits, changed in the file).

#include "ServiceDesk.h"

#include "admin/RegisterService.h"
#include "db/Query.h"
#include "logic/PasswordHash.h"
#include "logic/Settings.h"
#include "tests/support/MenuCodeGuard.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

class ServiceWindow : public servicetest::ServiceDesk {
protected:
    // The screen of menu code 60 with settings whose file holds `ini`.
    TFParametrizarAplicacao *openByMenu(const QByteArray &ini)
    {
        QFile file(m_dir.filePath(QStringLiteral("tarnelo.ini")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size());
        file.close();
        m_settings = std::make_unique<Settings>(file.fileName(), m_dir.path());
        registerServiceWindows(*m_settings);
        WindowContext context = testsupport::testContext(connection());
        context.serviceMode = true;
        QWidget *opened = windows::factoryFor(60)(context);
        window = qobject_cast<TFParametrizarAplicacao *>(opened);
        return window;
    }

    // Whether the user created for installation 3 has `password`.
    bool userHas(const QString &password)
    {
        db::Query u(&connection());
        u.addSql(QStringLiteral("Select Password from Utilizadores Where NomeUtilizador = 'Ut. Inst.3'"));
        u.open();
        return u.recordCount() == 1 && passwordhash::verify(u.asString(QStringLiteral("Password")), password);
    }

    testsupport::MenuCodesGuard m_codes{60};
    QTemporaryDir m_dir;
    std::unique_ptr<Settings> m_settings;
};

TEST_P(ServiceWindow, OpensOnItsMenuCodeWithTheBuiltInPassword)
{
    TFParametrizarAplicacao *w = openByMenu(QByteArray());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(m_settings->problems().isEmpty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Parametrização da aplicação"));
    EXPECT_EQ(w->EdLinhaIni->value(), 6);
    EXPECT_EQ(w->EdLinhaFim->value(), 1000);
    EXPECT_EQ(w->BtImportarDadosGlobal->text(),
              QStringLiteral("Importar dados relatorio Global - estado da instalação"));
    for (QPushButton *b : {w->BtCriarNovasInst, w->BtInserirNovaInst, w->BtCorrigirRoteiro, w->BtSincrHistVst,
                           w->BtRemoverDadosInst, w->BtImportarDadosGlobal})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    w->BtCriarNovasInst->click();
    EXPECT_TRUE(userHas(QStringLiteral("2580")));
}

TEST_P(ServiceWindow, ThePasswordOfTheFile)
{
    // A comma would split an unquoted value: it is read whole.
    openByMenu("[Service]\nNewUserPassword=\"71,93\"\n")->BtCriarNovasInst->click();
    EXPECT_TRUE(userHas(QStringLiteral("71,93")));
    EXPECT_FALSE(userHas(QStringLiteral("2580")));
}

TEST_P(ServiceWindow, APasswordShorterThanFourCharactersKeepsTheProgramFromStarting)
{
    openByMenu("[Service]\nNewUserPassword=123\n");
    const QStringList problems = m_settings->problems();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("Service/NewUserPassword"))) << problems[0].toStdString();
}

TARNELO_INSTANTIATE_BACKENDS(ServiceWindow);

}   // namespace
