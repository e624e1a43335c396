#pragma once

#include <QString>

// The passwords a new user may be given: ones the login window can take.
namespace loginpassword {

inline constexpr int kMinimum = 4;
// The login window's password field keeps 20 places, and an emoji takes two
// of them (QLineEdit counts UTF-16 units).
inline constexpr int kMaximum = 20;

// Why `password` cannot be a user's, as the rest of a sentence whose subject
// is the password ("tem 3 caracteres; são precisos pelo menos 4"); empty when it can.
QString refusal(const QString &password);

}   // namespace loginpassword
