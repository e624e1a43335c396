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

TEST(OpenWorkbook, ASpreadsheetProgramThatFailsAtOnceIsReported)
{
    struct Case {
        const char *programFolder;
        bool warned;
    };
    const Case cases[] = {
        {"echo 'cannot open display' >&2; exit 1", true},
        {"kill -9 $$", true},
        {"exit 0", false},    // handed the workbook to a program already running
        {"sleep 3", false},   // still showing it when the watch ends
    };
    QTemporaryDir folder;
    Settings settings(folder.filePath(QStringLiteral("tarnelo.ini")), folder.path());
    const QString book = folder.filePath(QStringLiteral("Listagem de extintores 01.xls"));
    const QString script = folder.filePath(QStringLiteral("folha"));
    TFMain mainWindow;
    mainWindow.setSettings(&settings);
    mainWindow.setSpreadsheetWatch(1500);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.programFolder);
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("#!/bin/sh\n") + c.programFolder + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        settings.setSpreadsheetProgram(script);

        Player player;
        EXPECT_GT(mainWindow.ShellOpenFile(&mainWindow, QStringLiteral("EXCEL.EXE"), book, QString()), 32);
        ASSERT_TRUE(
            waitUntil([&] { return mainWindow.findChild<QTimer *>(QStringLiteral("vigiaPrograma")) == nullptr; }));
        ASSERT_EQ(player.messages.size(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_TRUE(player.messages[0].contains(book)) << player.messages[0].toStdString();
            EXPECT_TRUE(player.messages[0].startsWith(QStringLiteral("O programa de folhas de cálculo (")));
        }
    }
}

}   // namespace
