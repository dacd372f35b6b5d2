#pragma once
// Passwords are never stored as typed: 操作员.密码 holds a salted, slow hash
// (PBKDF2-HMAC-SHA256 from OpenSSL). The database key is built into the
// program, so anyone with the program and a backup can read the table.
//
// A stored value holds two hashes, each with its own salt:
//   pbkdf2-sha256$<iterations>$<salt>$<login hash>$<salt>$<exact hash>
// (salts and hashes in base64). The login hash is of the password as the
// login compares it (the ASCII letters a-z folded to A-Z, every other
// character as typed); the exact hash is of the password exactly as typed,
// which the password change asks for as the old password.

#include <QString>

namespace auth {

// The password as the login compares it: a-z become A-Z; nothing else changes.
QString loginForm(const QString& password);

// OWASP's figure for PBKDF2-HMAC-SHA256 (2023): about 0.15 s per hash on
// a till, paid once at login and twice when a password is saved. The count
// is stored with each hash, so raising it later keeps old hashes readable.
inline constexpr int kPasswordHashIterations = 600000;

// The value to store for a password (a fresh salt each time).
QString hashPassword(const QString& password, int iterations = kPasswordHashIterations);

// Whether a stored value is a hash of this program (anything else is a
// password still stored as typed, or none).
bool isPasswordHash(const QString& stored);

// The login's check: the typed text matches when its login form has the
// stored login hash. Texts of different length never match; an empty typed
// password matches the hash of an empty one. A stored value that is not a
// hash matches nothing.
bool loginPasswordMatches(const QString& typed, const QString& stored);

// The password change's check: letter case included.
bool exactPasswordMatches(const QString& typed, const QString& stored);

} // namespace auth
