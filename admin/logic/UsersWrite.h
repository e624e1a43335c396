#pragma once

// What the users screen writes: a new user with its link to the scope, a
// user's name, password, e-mail and state, and a user's removal from the
// scope. Each runs as one transaction (all of its rows or none) and checks the
// rights of the one asking itself: only administrators create, remove or
// change states, and a user who is not one reaches only his own row.
// Passwords are stored only as argon2id hashes of their upper-case form, as
// the login checks them.

#include "admin/logic/UsersAccess.h"

#include <QString>
#include <stdexcept>

namespace db {
class Connection;
}

namespace users {

// The editor's values.
struct UserValues {
    QString name;       // as typed, blanks kept
    QString password;   // clear text; empty while altering keeps the stored hash
    QString email;
    int state = 1;   // Estado in the scope: 0 out of service, 1 in service, 2 administrator
};

inline constexpr int kMinPassword = 4;
inline constexpr int kMaxPassword = 10;

// Why the editor's values cannot be saved ("Introduza o nome...",
// "Introduza a palavra chave...", "Palavra passe inferior a 4 digitos..."),
// or an empty text when they can. `altering`: an empty password is accepted.
// `choosingState`: the state must be one of the three (an administrator's
// editor; a state the database holds outside them shows none chosen).
QString refusal(const UserValues &values, bool altering, bool choosingState);

// A request the rights or the values do not allow; its text is Portuguese.
class Refused : public std::runtime_error {
public:
    explicit Refused(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// Creates the user (last entry: now) and its link with `values.state`; returns
// the new IdRegUtiliz. Throws Refused or db::DbError (nothing written then).
qint32 insertUser(db::Connection &connection, const Access &access, const UserValues &values);

// Writes the user's name, e-mail, password (only when one is typed) and, for
// an administrator, the state in the scope. Throws Refused (another user's row
// for a non-administrator), db::RecordGone (a user no longer in the scope) or
// db::DbError.
void alterUser(db::Connection &connection, const Access &access, qint32 id, const UserValues &values);

// Removes the user's link to the scope, and the user himself when that was his
// last link. Throws Refused (not an administrator) or db::DbError.
void removeUser(db::Connection &connection, const Access &access, qint32 id);

}   // namespace users
