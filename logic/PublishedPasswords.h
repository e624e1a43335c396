#pragma once

#include "logic/DatabaseSetup.h"

#include <QString>
#include <QStringList>

// The sample that the repository publishes (tools/sample-data.ini, built into
// the program) gives its users passwords that everyone can read: a site's own
// database never gets a user with one of them.
namespace setup {

// True when `password`, in any case (logins ignore case), is one of the sample's.
bool isPublishedPassword(const QString &password);

// Takes out of `data` every user whose password is published; returns their names.
QStringList leaveOutPublishedPasswords(SampleData &data);

}   // namespace setup
