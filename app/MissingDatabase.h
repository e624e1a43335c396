#pragma once

#include <QString>

// Asks whether a new, empty database is to be created in `file`, the database
// that the settings name and that does not exist; true for yes.
bool askCreateMissingDatabase(const QString &file);
