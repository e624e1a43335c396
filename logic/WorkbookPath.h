#pragma once

// The one way a file name of the windows reaches the workbook engine: as a
// std::filesystem::path built from the name's UTF-16 text, so that accented
// names arrive intact on every platform.

#include <QString>
#include <filesystem>

inline std::filesystem::path workbookPath(const QString &file)
{
    return std::filesystem::path(file.toStdU16String());
}
