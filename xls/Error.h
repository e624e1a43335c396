#pragma once
// The engine's errors: a kind that says what went wrong, for the texts users
// read (xls/ErrorText.h), and an English detail for developers. Standard
// library only.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace xls {

enum class ErrorKind {
    FileMissing,      // no file of that name
    FileUnreadable,   // the file exists but cannot be read
    FileUnwritable,   // the workbook cannot be written there
    NotAWorkbook,     // another kind of file
    OldFormat,        // a workbook of Excel 95 or older
    Encrypted,        // a workbook protected by a password
    Damaged,          // a BIFF8 workbook whose records or structure are broken
    SheetLimit,       // more rows, columns, fonts or formats than the format holds
    BadPicture,       // a picture that is neither PNG nor JPEG
    Unsupported,      // an operation this workbook's layout does not take
};

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string &detail) : std::runtime_error(detail), m_kind(kind), m_detail(detail) {}
    ErrorKind kind() const { return m_kind; }
    const std::string &detail() const { return m_detail; }
    // The file being opened or saved when the error arose (empty for an edit).
    const std::filesystem::path &file() const { return m_file; }
    void setFile(const std::filesystem::path &file) { m_file = file; }

private:
    ErrorKind m_kind;
    std::string m_detail;
    std::filesystem::path m_file;
};

// A file that is not a readable BIFF8 workbook (truncated, damaged, hostile,
// another format), or an operation the file cannot hold (row 65,537): every
// kind but the file-access ones.
class FormatError : public Error {
public:
    explicit FormatError(const std::string &detail) : Error(ErrorKind::Damaged, detail) {}
    FormatError(ErrorKind kind, const std::string &detail) : Error(kind, detail) {}
};

}   // namespace xls
