// A saved workbook is opened in the spreadsheet program; one that gives up at
// once (a build that cannot show windows, an opener without a program for
// workbooks) is reported to the user with the workbook's path.

#include "app/Main.h"
#include "logic/Settings.h"
#include "tests/app/ShellTestKit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

using namespace shelltest;

namespace {

TEST(AbrirLivro, ASpreadsheetProgramThatFailsAtOnceIsReported)
{
    struct Case {
        const char *programa;
        bool avisado;
    };
    const Case cases[] = {
        {"echo 'cannot open display' >&2; exit 1", true},
        {"kill -9 $$", true},
        {"exit 0", false},    // handed the workbook to a program already running
        {"sleep 3", false},   // still showing it when the watch ends
    };
    QTemporaryDir pasta;
    Settings settings(pasta.filePath(QStringLiteral("tarnelo.ini")), pasta.path());
    const QString livro = pasta.filePath(QStringLiteral("Listagem de extintores 01.xls"));
    const QString script = pasta.filePath(QStringLiteral("folha"));
    TFMain janela;
    janela.setSettings(&settings);
    janela.setSpreadsheetWatch(1500);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.programa);
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("#!/bin/sh\n") + c.programa + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        settings.setSpreadsheetProgram(script);

        Jogador jogador;
        EXPECT_GT(janela.ShellOpenFile(&janela, QStringLiteral("EXCEL.EXE"), livro, QString()), 32);
        ASSERT_TRUE(esperar([&] { return janela.findChild<QTimer *>(QStringLiteral("vigiaPrograma")) == nullptr; }));
        ASSERT_EQ(jogador.messages.size(), c.avisado ? 1 : 0);
        if (c.avisado) {
            EXPECT_TRUE(jogador.messages[0].contains(livro)) << jogador.messages[0].toStdString();
            EXPECT_TRUE(jogador.messages[0].startsWith(QStringLiteral("O programa de folhas de cálculo (")));
        }
    }
}

}   // namespace
