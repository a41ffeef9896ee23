// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <array>
#include <memory>
#include <optional>

// The Secret Service's "dh-ietf1024-sha256-aes128-cbc-pkcs7" transfer: both ends agree on a key by
// Diffie-Hellman over the 1024-bit MODP group of RFC 2409, stretch the shared number with HKDF-SHA256 (no salt,
// no info) to 16 bytes, and every secret crosses the bus AES-128-CBC encrypted with PKCS#7 padding, its IV as
// the secret's parameters. So no other client on the session bus, and no bus monitor, sees a token in the clear.
class SecretSessionCipher final {
public:
    /// The name the Secret Service knows this transfer by.
    static const char* const algorithm;

    /// Makes a fresh key pair; nullptr when the crypto library could not.
    static std::unique_ptr<SecretSessionCipher> create();
    ~SecretSessionCipher();
    SecretSessionCipher(const SecretSessionCipher&) = delete;
    SecretSessionCipher& operator=(const SecretSessionCipher&) = delete;

    /// Our public number, big-endian, to send with OpenSession.
    QByteArray publicKey() const { return m_publicKey; }
    /// Derives the transfer key from the service's public number; false when that number is not a valid one.
    bool agree(const QByteArray& servicePublicKey);

    struct Sealed {
        QByteArray iv;
        QByteArray ciphertext;
    };
    /// The secret encrypted under a fresh random IV.
    std::optional<Sealed> seal(const QByteArray& secret) const;
    /// The secret the service sent; nothing when it does not decrypt.
    std::optional<QByteArray> open(const QByteArray& iv, const QByteArray& ciphertext) const;

private:
    struct Keys;
    explicit SecretSessionCipher(std::unique_ptr<Keys> keys, QByteArray publicKey);

    std::unique_ptr<Keys> m_keys;
    QByteArray m_publicKey;
    std::array<unsigned char, 16> m_aesKey{};
    bool m_agreed = false;
};
