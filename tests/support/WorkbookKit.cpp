/*
 * Gives each workbook test a program folder of its own in a temporary directory and reads back
 * what the recording spreadsheet program noted. Desk copies the built templates into Relatorios/,
 * points files at the folder and the recorder, and opened compares the recorded call with the
 * inherited saveAs. CancelWhen clicks the progress window's cancel button through
 * WhenProgressShows, and momentIn reads a moment from a proposed file name.
 */
#include "tests/support/WorkbookKit.h"

#include "tests/support/RecordingProgram.h"
#include "tests/support/TestContext.h"
#include "tests/support/XlsReaders.h"
#include "widgets/JanelaCancelarProcesso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>

namespace wbtest {

Desk::Desk()
{
    const QString templates = xlsreaders::binDir() + QStringLiteral("/Relatorios");
    QDir().mkpath(file(QStringLiteral("Relatorios")));
    // Only .xls files lying directly in the template folder are copied; a missing folder copies
    // nothing.
    for (const QFileInfo &t : QDir(templates).entryInfoList({QStringLiteral("*.xls")}, QDir::Files))
        QFile::copy(t.filePath(), file(QStringLiteral("Relatorios/") + t.fileName()));

    // The trailing slash lets file names be appended to the folder directly.
    files.folder = m_dir.path() + QLatin1Char('/');
    files.spreadsheetProgram =
        testsupport::writeRecordingProgram(file(QStringLiteral("bin/calc")), file(QStringLiteral("opened")));
}

QString Desk::file(const QString &name) const
{
    return m_dir.filePath(name);
}

bool Desk::opened()
{
    const QString record = file(QStringLiteral("opened"));
    // The recorded call's second item must equal saveAs; with no record the value is empty, which
    // matches only an empty saveAs.
    const bool ok = testsupport::recordedCall(record).value(1) == saveAs;
    QFile::remove(record);   // ready for the next run
    return ok;
}

CancelWhen::CancelWhen(const QString &text)
    : m_press(text, [] {
          testsupport::progressWindow()->findChild<QToolButton *>(QStringLiteral("BtCancelarProcesso"))->click();
      })
{}

QDateTime momentIn(const QString &name, const QString &prefix, const QString &format)
{
    if (!name.startsWith(prefix) || !name.endsWith(QStringLiteral(".xls")))
        return {};
    // Strips the prefix and the 4 characters of ".xls". For example, prefix "L " and "L 13 12 2026
    // 10 01 02.xls" leave "13 12 2026 10 01 02" for `format`; text that does not fit the format
    // gives an invalid moment.
    return QDateTime::fromString(name.mid(prefix.size(), name.size() - prefix.size() - 4), format);
}

}   // namespace wbtest
