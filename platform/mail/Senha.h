#pragma once
// A remembered mail password as stored in the database: sealed with
// libsodium's crypto_secretbox under the deployment's key, as
// "v1:" + base64(nonce || box). The key is 32 bytes in hex, from the
// environment variable ERP_MAIL_KEY or the setting "ChaveSenhas" of the
// per-user group Correio; when neither holds one, a key is made and kept in
// that setting, so every workstation that should read the same stored
// passwords must be given the same key.
//
// Decrypt gives back what Encrypt sealed; a value without the prefix, sealed
// under another key or damaged counts as not remembered (empty).

#include <QString>

namespace mail {

QString Encrypt(const QString& senha);
QString Decrypt(const QString& guardada);

// Where the key was read or kept (for messages and the README).
QString OrigemDaChave();

}  // namespace mail
