#include "logic/PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace passwordhash {

namespace {

constexpr qsizetype kTagCharacters = 43;

void initialise()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

}   // namespace

QString hash(const QString &plain)
{
    initialise();
    const QByteArray bytes = plain.toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The interactive limits keep a login under a tenth of a second.
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verify(const QString &stored, const QString &typed)
{
    if (!isHash(stored))
        return false;
    initialise();
    const QByteArray h = stored.toLatin1();
    const QByteArray bytes = typed.toUpper().toUtf8();
    return crypto_pwhash_str_verify(h.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size()))
        == 0;
}

bool isHash(const QString &stored)
{
    if (!stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)) || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    // libsodium reads a tag of any length, so a hash cut short can still
    // parse: the tag hash() writes is 32 bytes, 43 characters of base64.
    if (stored.section(QLatin1Char('$'), -1).size() != kTagCharacters)
        return false;
    initialise();
    // libsodium parses the whole string here: -1 is a hash it could not read.
    const QByteArray h = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(h.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != -1;
}

}   // namespace passwordhash
