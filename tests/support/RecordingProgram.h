#pragma once

// A stand-in for another program (the spreadsheet program, the desktop's
// opener): a small script that writes how it was called into a record file.

#include <QString>
#include <QStringList>

namespace testsupport {

// Writes an executable script at `program` (its folder is created) that records
// its working folder and then each argument, one a line, into `record`.
QString writeRecordingProgram(const QString &program, const QString &record);

// What the recording program wrote: its working folder, then its arguments.
// Waits up to 20 s for the program to have run; {"<nothing recorded>"} if it never did.
QStringList recordedCall(const QString &record);

}   // namespace testsupport
