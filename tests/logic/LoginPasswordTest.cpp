/*
 * Checks loginpassword::refusal, which returns an empty string for an acceptable password and
 * otherwise the reason to show, against the four-character minimum and the 20-unit field.
 */
#include "logic/LoginPassword.h"

#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace {

// The login window's password field keeps 20 UTF-16 units; the shortest
// password is 4 characters.
TEST(LoginPassword, FitsTheLoginWindow)
{
    const QString fogo = QString::fromUtf8("\xF0\x9F\x94\xA5");   // two UTF-16 units
    struct Case {
        QString password;
        QString refusal;
    };
    // The minimum counts characters, so three emoji are refused as 3. The maximum counts UTF-16
    // units: ten emoji make 20 and pass, while nineteen letters and one emoji make 21.
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("tem 3 caracteres; são precisos pelo menos 4")},
        {fogo.repeated(3), QStringLiteral("tem 3 caracteres; são precisos pelo menos 4")},
        {QStringLiteral("abcd"), QString()},
        {fogo.repeated(4), QString()},
        {QStringLiteral("a").repeated(20), QString()},
        {fogo.repeated(10), QString()},
        {QStringLiteral("a").repeated(21),
         QStringLiteral("tem 21 caracteres; a janela de entrada aceita no máximo 20")},
        {QStringLiteral("a").repeated(19) + fogo,
         QStringLiteral("ocupa 21 lugares no campo da janela de entrada, que tem 20 (cada emoji ocupa 2)")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(loginpassword::refusal(c.password), c.refusal) << c.password.toStdString();
}

}   // namespace
