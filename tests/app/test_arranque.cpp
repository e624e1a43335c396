// The program's first start on its embedded default: the database is created
// from the sample data beside the program and a sample user logs in.

#include "app/AmbienteTrabalho.h"
#include "app/EntradaPassword.h"
#include "app/Main.h"
#include "logic/DatabaseSetup.h"
#include "logic/Settings.h"
#include "tests/app/ShellTestKit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

TEST(Arranque, StartsOnTheEmbeddedSampleDatabaseAndASampleUserLogsIn)
{
    QTemporaryDir programa;
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARNELO_TEST_SOURCE_DIR "/tools/sample-data.ini"),
                            programa.filePath(QStringLiteral("sample-data.ini"))));
    Settings settings(programa.filePath(QStringLiteral("tarnelo.ini")), programa.path());
    ASSERT_TRUE(setup::ensureEmbeddedDatabase(settings, nullptr));

    Jogador jogador;
    QStringList utilizadores;
    jogador.on<TFEntradaPassword>([&](TFEntradaPassword &w) {
        auto *cb = w.findChild<QComboBox *>(QStringLiteral("CBNomeUtiliz"));
        for (int i = 0; i < cb->count(); ++i)
            utilizadores << cb->itemText(i);
        return entrar(w, QStringLiteral("Administrador"), QStringLiteral("vale2015"));
    });
    TFMain janela;
    janela.setSettings(&settings);
    janela.resize(1122, 660);
    janela.show();
    janela.VerificarLigacaoServidorBD();
    ASSERT_TRUE(esperar([&] { return jogador.logins() == 1; }));

    EXPECT_EQ(janela.currentInstallationName(), QStringLiteral("Centro Comercial Vale do Sol"));
    EXPECT_EQ(janela.StGrupo->text(), QStringLiteral("Grupo Quelvorn"));
    EXPECT_FALSE(utilizadores.contains(QStringLiteral("Carlos Mendes")));   // out of service
    EXPECT_TRUE(utilizadores.contains(QStringLiteral("Ana Ferreira")));
    EXPECT_TRUE(janela.cUtilizadorGestor);
    const QList<QMdiSubWindow *> separadores = janela.findChild<QMdiArea *>()->subWindowList();
    ASSERT_EQ(separadores.size(), 1);
    EXPECT_NE(qobject_cast<TFAmbienteTrabalho *>(separadores.first()->widget()), nullptr);
    EXPECT_TRUE(jogador.messages.isEmpty());
    guardarImagem(janela, QStringLiteral("main-embedded"));
}

}   // namespace
