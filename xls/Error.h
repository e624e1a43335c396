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
    Error(ErrorKind kind, const std::string &detail) : std::runtime_error(detail), kind_(kind), detail_(detail) {}
    ErrorKind kind() const { return kind_; }
    const std::string &detail() const { return detail_; }
    // The file being opened or saved when the error arose (empty for an edit).
    const std::filesystem::path &file() const { return file_; }
    void setFile(const std::filesystem::path &file) { file_ = file; }

private:
    ErrorKind kind_;
    std::string detail_;
    std::filesystem::path file_;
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
