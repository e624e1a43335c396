// The report templates installed beside the program hold what each report
// needs (tests/templates/template_cells.json), as read by independent readers.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace {

QString sourceDir() { return qEnvironmentVariable("TARNELO_SOURCE_DIR"); }
QString templatesDir() { return qEnvironmentVariable("TARNELO_BIN_DIR") + QStringLiteral("/Relatorios"); }
QString tablePath() { return sourceDir() + QStringLiteral("/tests/templates/template_cells.json"); }

QStringList templateNames()
{
    QFile file(tablePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("templates")).toObject().keys();
}

// Runs the checker with one reader over every template; returns its faults.
QString faultsSeenBy(const QString &reader)
{
    QStringList args{sourceDir() + QStringLiteral("/tests/templates/check_templates.py"), tablePath(), reader};
    for (const QString &name : templateNames())
        args << templatesDir() + QLatin1Char('/') + name;
    QProcess checker;
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start(QStringLiteral("/usr/bin/python3"), args);
    if (!checker.waitForFinished(600000))
        return QStringLiteral("the checker did not finish");
    const QString output = QString::fromUtf8(checker.readAll());
    if (checker.exitStatus() != QProcess::NormalExit || checker.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("the checker failed") : output;
    return {};
}

} // namespace

TEST(Templates, EveryReportTemplateIsInstalledBesideTheProgram)
{
    const QStringList names = templateNames();
    ASSERT_EQ(names.size(), 16) << "template table unreadable: " << tablePath().toStdString();
    const QStringList installed = QDir(templatesDir()).entryList({QStringLiteral("*.xls")}, QDir::Files);
    for (const QString &name : names)
        EXPECT_TRUE(installed.contains(name)) << name.toStdString();
    for (const QString &name : installed)
        EXPECT_TRUE(names.contains(name)) << "no report uses " << name.toStdString();
}

TEST(Templates, XlrdFindsTheCellsModelRowsAndSheetsOfEveryReport)
{
    EXPECT_EQ(faultsSeenBy(QStringLiteral("xlrd")).toStdString(), "");
}

TEST(Templates, LibreOfficeFindsThePageSetUpAndChartsOfEveryReport)
{
    EXPECT_EQ(faultsSeenBy(QStringLiteral("libreoffice")).toStdString(), "");
}
