/*
 * Tests passwordhash's hash, verify and isHash. Verification folds letter case, including accented
 * letters, but an accent still makes a different letter. Each hash is salted separately. A stored
 * value that is not a well-formed hash never verifies.
 */
#include "logic/PasswordHash.h"

#include <gtest/gtest.h>
#include <map>

namespace {

TEST(PasswordHash, VerifiesInAnyCaseAndOnlyTheSameLetters)
{
    struct Case {
        const char *stored;
        const char *typed;
        bool accepted;
    };
    const Case cases[] = {
        {"abcd", "abcd", true},   {"abcd", "ABCD", true},    {"AbCd", "aBcD", true},
        {"ação9", "AÇÃO9", true},                              // Portuguese letters fold too
        {"AÇÃO9", "ação9", true}, {"acao9", "ação9", false},   // accents are letters, not case
        {"abcd", "abcd ", false}, {"abcd", "abc", false},    {"abcd", "", false},
    };
    std::map<QString, QString> hashes;   // one hash per stored password: hashing is slow on purpose
    for (const Case &c : cases) {
        const QString plain = QString::fromUtf8(c.stored);
        // try_emplace inserts an empty entry only when the stored text is new, so `added` says
        // whether it still needs hashing.
        auto [it, added] = hashes.try_emplace(plain);
        if (added)
            it->second = passwordhash::hash(plain);
        const QString &stored = it->second;
        EXPECT_EQ(passwordhash::verify(stored, QString::fromUtf8(c.typed)), c.accepted) << c.stored << " / " << c.typed;
    }
}

TEST(PasswordHash, StoresNeitherTheTextNorTheSameHashTwice)
{
    const QString plain = QStringLiteral("Segredo1");
    const QString first = passwordhash::hash(plain);
    const QString second = passwordhash::hash(plain);
    EXPECT_TRUE(passwordhash::isHash(first));
    EXPECT_FALSE(first.contains(plain, Qt::CaseInsensitive));
    EXPECT_NE(first, second);       // a salt of its own each time
    EXPECT_LE(first.size(), 128);   // fits Utilizadores.Password
}

TEST(PasswordHash, ClearTextIsNeverAcceptedAsAHash)
{
    EXPECT_FALSE(passwordhash::isHash(QStringLiteral("abcd")));
    // Even when the typed text equals the stored one, a clear-text value left in the column is
    // refused.
    EXPECT_FALSE(passwordhash::verify(QStringLiteral("abcd"), QStringLiteral("abcd")));
    EXPECT_FALSE(passwordhash::verify(QString(), QString()));
    // A correct prefix followed by an unparsable rest yields false rather than an exception.
    EXPECT_FALSE(passwordhash::verify(QStringLiteral("$argon2id$garbage"), QStringLiteral("garbage")));
}

}   // namespace
