#pragma once

#include <QString>

// Passwords are kept only as argon2id hashes (libsodium's crypto_pwhash_str
// format, at most 127 characters). Users type them in any case: the hash is taken
// of the upper-cased text (QString::toUpper, locale-independent Unicode rules),
// so a verification in any case of the same letters succeeds.
namespace passwordhash {

// A new hash (random salt) of `plain` in upper case. Throws std::runtime_error
// when libsodium cannot allocate the memory the hash needs.
QString hash(const QString &plain);

// True when `typed`, in any case, is the password of `stored`. A stored value
// that is not a hash never matches.
bool verify(const QString &stored, const QString &typed);

// True when `stored` is a whole argon2id hash (and not, say, a clear-text
// password or a hash cut short).
bool isHash(const QString &stored);

}   // namespace passwordhash
