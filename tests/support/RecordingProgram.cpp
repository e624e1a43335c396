/*
 * Writes a shell script that records its working folder and arguments, one a line, into a record
 * file, and reads that record back once it appears. A test writes the program, has the code under
 * test run it, then calls recordedCall, which polls for the record until its deadline.
 */
#include "tests/support/RecordingProgram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace testsupport {

QString writeRecordingProgram(const QString &program, const QString &record)
{
    QDir().mkpath(QFileInfo(program).path());
    QFile out(program);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    // Written under a temporary name and renamed, so a reader never sees half a record.
    out.write(QStringLiteral("#!/bin/sh\n"
                             "out='%1'\n"
                             "pwd > \"$out.part\"\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                             "mv \"$out.part\" \"$out\"\n")
                  .arg(record)
                  .toUtf8());
    out.close();
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

QStringList recordedCall(const QString &record)
{
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(record) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile in(record);
    if (!in.open(QIODevice::ReadOnly))
        return {QStringLiteral("<nothing recorded>")};
    QString text = QString::fromUtf8(in.readAll());
    // The script ends every line with a newline; dropping the last one keeps split from adding an
    // empty item after the final argument.
    text.chop(1);
    return text.split(QLatin1Char('\n'));
}

}   // namespace testsupport
