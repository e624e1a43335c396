#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A database failure. `connectionOpen` tells the main window whether the
// connection survived (a rejected statement) or is gone (a failed connect or a
// lost server), which decides between a plain report and the failed-connection state.
class DbError : public std::runtime_error {
public:
    DbError(const QString &message, bool connectionOpen);

    QString message() const { return m_message; }
    bool connectionOpen() const { return m_connectionOpen; }

private:
    QString m_message;
    bool m_connectionOpen;
};

}   // namespace db
