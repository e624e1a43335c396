/*
 * Checks a new password against the login window's limits. The minimum counts characters, while
 * the maximum counts UTF-16 units, the places the field actually uses.
 */
#include "logic/LoginPassword.h"

#include "logic/TextLength.h"

namespace loginpassword {

QString refusal(const QString &password)
{
    const int characters = textlength::characters(password);
    if (characters < kMinimum)
        return QStringLiteral("tem %1 caracteres; são precisos pelo menos %2").arg(characters).arg(kMinimum);
    if (password.size() <= kMaximum)
        return {};
    // When both counts agree, the text has no two-unit characters, so the plain character count
    // explains the refusal.
    if (characters == password.size())
        return QStringLiteral("tem %1 caracteres; a janela de entrada aceita no máximo %2")
            .arg(characters)
            .arg(kMaximum);
    return QStringLiteral("ocupa %1 lugares no campo da janela de entrada, que tem %2 (cada emoji ocupa 2)")
        .arg(password.size())
        .arg(kMaximum);
}

}   // namespace loginpassword
