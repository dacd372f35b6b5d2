/*
 * Implements the stored password format. hashPassword makes two salted PBKDF2-HMAC-SHA256
 * derivations and joins them, with the scheme and the iteration count, by '$'. parse splits a
 * stored value back into its parts, and both match functions derive again with the stored salt and
 * count, then compare in constant time. OpenSSL failures throw std::runtime_error instead of
 * yielding a value. A malformed stored value parses to nothing and so matches no password.
 */
#include "auth/password.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <optional>
#include <stdexcept>

namespace auth {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

// The UTF-8 bytes are hashed, so a Chinese character adds three bytes to the input; the result is
// always kHashBytes (32) long.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

QByteArray freshSalt() {
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes for a password salt");
    return salt;
}

// Base64 of a 16-byte salt is 24 characters and of a 32-byte hash 44; the base64 alphabet has no
// '$', so joining and splitting on '$' cannot cut a field.
QString encoded(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

struct Parsed {
    int iterations = 0;
    QByteArray loginSalt, loginHash, exactSalt, exactHash;
};

std::optional<Parsed> parse(const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    // A password still stored as typed usually has no '$' and gives one part; even a typed value
    // with five '$' is refused unless its first part is the scheme name.
    if (parts.size() != 6 || parts[0] != kScheme) return std::nullopt;
    bool ok = false;
    Parsed p;
    p.iterations = parts[1].toInt(&ok);
    // A zero, negative or non-numeric count is refused before any derivation runs with it.
    if (!ok || p.iterations <= 0) return std::nullopt;
    QByteArray* fields[] = {&p.loginSalt, &p.loginHash, &p.exactSalt, &p.exactHash};
    for (int i = 0; i < 4; ++i) {
        auto decoded = QByteArray::fromBase64Encoding(parts[i + 2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Each field must decode without error and be non-empty; salts may be of any length, but
        // both hashes must be exactly 32 bytes.
        if (!decoded || decoded.decoded.isEmpty()) return std::nullopt;
        *fields[i] = decoded.decoded;
    }
    if (p.loginHash.size() != kHashBytes || p.exactHash.size() != kHashBytes) return std::nullopt;
    return p;
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    // The sizes are checked first; CRYPTO_memcmp then takes the same time wherever the bytes
    // differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QString loginForm(const QString& password) {
    QString folded = password;
    // Unlike QString::toUpper, only ASCII a-z change: "abÇ1" becomes "ABÇ1", and full-width
    // letters stay as typed.
    for (QChar& c : folded)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    return folded;
}

QString hashPassword(const QString& password, int iterations) {
    // Two independent salts, so the login hash and the exact hash of the same password share no
    // salt.
    const QByteArray loginSalt = freshSalt();
    const QByteArray exactSalt = freshSalt();
    return QStringList{kScheme,
                       QString::number(iterations),
                       encoded(loginSalt),
                       encoded(derive(loginForm(password), loginSalt, iterations)),
                       encoded(exactSalt),
                       encoded(derive(password, exactSalt, iterations))}
        .join(QLatin1Char('$'));
}

bool isPasswordHash(const QString& stored) { return parse(stored).has_value(); }

bool loginPasswordMatches(const QString& typed, const QString& stored) {
    const auto p = parse(stored);
    // The count stored with the value is used, so a value hashed with an older count still checks
    // at its own cost.
    return p && sameBytes(derive(loginForm(typed), p->loginSalt, p->iterations), p->loginHash);
}

bool exactPasswordMatches(const QString& typed, const QString& stored) {
    const auto p = parse(stored);
    return p && sameBytes(derive(typed, p->exactSalt, p->iterations), p->exactHash);
}

} // namespace auth
