// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/SecretSessionCipher.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <QLibrary>

namespace {
// libcrypto is opened on the first keyring call rather than linked: linked, it would be loaded and relocated at
// every start, several milliseconds and megabytes that only the keyring's first use needs. The pointers have
// the types of the functions the headers declare.
#define ORVALIN_CRYPTO_FUNCTIONS(X)                                                                                    \
    X(BN_add_word)                                                                                                     \
    X(BN_bin2bn)                                                                                                       \
    X(BN_bn2binpad)                                                                                                    \
    X(BN_clear_free)                                                                                                   \
    X(BN_cmp)                                                                                                          \
    X(BN_CTX_free)                                                                                                     \
    X(BN_CTX_secure_new)                                                                                               \
    X(BN_dup)                                                                                                          \
    X(BN_get_rfc2409_prime_1024)                                                                                       \
    X(BN_mod_exp)                                                                                                      \
    X(BN_new)                                                                                                          \
    X(BN_priv_rand_range)                                                                                              \
    X(BN_secure_new)                                                                                                   \
    X(BN_set_word)                                                                                                     \
    X(BN_sub_word)                                                                                                     \
    X(BN_value_one)                                                                                                    \
    X(EVP_aes_128_cbc)                                                                                                 \
    X(EVP_CIPHER_CTX_free)                                                                                             \
    X(EVP_CIPHER_CTX_new)                                                                                              \
    X(EVP_DecryptFinal_ex)                                                                                             \
    X(EVP_DecryptInit_ex)                                                                                              \
    X(EVP_DecryptUpdate)                                                                                               \
    X(EVP_EncryptFinal_ex)                                                                                             \
    X(EVP_EncryptInit_ex)                                                                                              \
    X(EVP_EncryptUpdate)                                                                                               \
    X(EVP_KDF_CTX_free)                                                                                                \
    X(EVP_KDF_CTX_new)                                                                                                 \
    X(EVP_KDF_derive)                                                                                                  \
    X(EVP_KDF_fetch)                                                                                                   \
    X(EVP_KDF_free)                                                                                                    \
    X(OPENSSL_cleanse)                                                                                                 \
    X(OSSL_PARAM_construct_end)                                                                                        \
    X(OSSL_PARAM_construct_octet_string)                                                                               \
    X(OSSL_PARAM_construct_utf8_string)                                                                                \
    X(RAND_bytes)

struct Crypto {
#define ORVALIN_CRYPTO_POINTER(name) decltype(&::name) name = nullptr;
    ORVALIN_CRYPTO_FUNCTIONS(ORVALIN_CRYPTO_POINTER)
#undef ORVALIN_CRYPTO_POINTER
    bool loaded = false;
};

const Crypto& lib()
{
    static const Crypto crypto = [] {
        Crypto c;
        QLibrary library(QStringLiteral("crypto"), 3);
        if (!library.load())
            return c;
        bool all = true;
#define ORVALIN_CRYPTO_RESOLVE(name)                                                                                   \
    c.name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                                              \
    all = all && c.name != nullptr;
        ORVALIN_CRYPTO_FUNCTIONS(ORVALIN_CRYPTO_RESOLVE)
#undef ORVALIN_CRYPTO_RESOLVE
        // Loaded for the rest of the process: QLibrary's destructor leaves the library loaded.
        c.loaded = all;
        return c;
    }();
    return crypto;
}

constexpr int primeBytes = 128;
constexpr int aesBlock = 16;

struct BnFree {
    void operator()(BIGNUM* n) const { lib().BN_clear_free(n); }
};
struct BnCtxFree {
    void operator()(BN_CTX* c) const { lib().BN_CTX_free(c); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { lib().EVP_CIPHER_CTX_free(c); }
};
struct KdfFree {
    void operator()(EVP_KDF* k) const { lib().EVP_KDF_free(k); }
};
struct KdfCtxFree {
    void operator()(EVP_KDF_CTX* c) const { lib().EVP_KDF_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}
unsigned char* bytes(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}
} // namespace

const char* const SecretSessionCipher::algorithm = "dh-ietf1024-sha256-aes128-cbc-pkcs7";

struct SecretSessionCipher::Keys {
    Bn prime;
    Bn secret;
};

SecretSessionCipher::SecretSessionCipher(std::unique_ptr<Keys> keys, QByteArray publicKey)
    : m_keys(std::move(keys)), m_publicKey(std::move(publicKey))
{
}

SecretSessionCipher::~SecretSessionCipher()
{
    lib().OPENSSL_cleanse(m_aesKey.data(), m_aesKey.size());
}

std::unique_ptr<SecretSessionCipher> SecretSessionCipher::create()
{
    if (!lib().loaded)
        return nullptr;
    auto keys = std::make_unique<Keys>();
    keys->prime.reset(lib().BN_get_rfc2409_prime_1024(nullptr));
    keys->secret.reset(lib().BN_secure_new());
    Bn generator(lib().BN_new());
    Bn pub(lib().BN_new());
    std::unique_ptr<BN_CTX, BnCtxFree> ctx(lib().BN_CTX_secure_new());
    if (!keys->prime || !keys->secret || !generator || !pub || !ctx || !lib().BN_set_word(generator.get(), 2))
        return nullptr;
    // A private exponent in [2, p - 2].
    Bn range(lib().BN_dup(keys->prime.get()));
    if (!range || !lib().BN_sub_word(range.get(), 3) || !lib().BN_priv_rand_range(keys->secret.get(), range.get()) ||
        !lib().BN_add_word(keys->secret.get(), 2))
        return nullptr;
    if (!lib().BN_mod_exp(pub.get(), generator.get(), keys->secret.get(), keys->prime.get(), ctx.get()))
        return nullptr;
    QByteArray publicKey(primeBytes, Qt::Uninitialized);
    if (lib().BN_bn2binpad(pub.get(), bytes(publicKey), primeBytes) != primeBytes)
        return nullptr;
    return std::unique_ptr<SecretSessionCipher>(new SecretSessionCipher(std::move(keys), std::move(publicKey)));
}

bool SecretSessionCipher::agree(const QByteArray& servicePublicKey)
{
    if (!m_keys || servicePublicKey.isEmpty() || servicePublicKey.size() > primeBytes)
        return false;
    Bn peer(lib().BN_bin2bn(bytes(servicePublicKey), int(servicePublicKey.size()), nullptr));
    Bn upper(lib().BN_dup(m_keys->prime.get()));
    Bn shared(lib().BN_secure_new());
    std::unique_ptr<BN_CTX, BnCtxFree> ctx(lib().BN_CTX_secure_new());
    if (!peer || !upper || !shared || !ctx || !lib().BN_sub_word(upper.get(), 1))
        return false;
    // 1 < y < p - 1: anything else would force a known shared number.
    if (lib().BN_cmp(peer.get(), lib().BN_value_one()) <= 0 || lib().BN_cmp(peer.get(), upper.get()) >= 0)
        return false;
    if (!lib().BN_mod_exp(shared.get(), peer.get(), m_keys->secret.get(), m_keys->prime.get(), ctx.get()))
        return false;
    // The shared number as big-endian bytes padded to the prime's length, as both ends of the protocol write it.
    std::array<unsigned char, primeBytes> ikm{};
    if (lib().BN_bn2binpad(shared.get(), ikm.data(), primeBytes) != primeBytes)
        return false;

    std::unique_ptr<EVP_KDF, KdfFree> kdf(lib().EVP_KDF_fetch(nullptr, "HKDF", nullptr));
    std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> kctx(kdf ? lib().EVP_KDF_CTX_new(kdf.get()) : nullptr);
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {
        lib().OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        lib().OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, ikm.data(), ikm.size()),
        lib().OSSL_PARAM_construct_end(),
    };
    const bool derived = kctx && lib().EVP_KDF_derive(kctx.get(), m_aesKey.data(), m_aesKey.size(), params) == 1;
    lib().OPENSSL_cleanse(ikm.data(), ikm.size());
    // The private exponent has done its work.
    m_keys.reset();
    m_agreed = derived;
    return derived;
}

std::optional<SecretSessionCipher::Sealed> SecretSessionCipher::seal(const QByteArray& secret) const
{
    if (!m_agreed)
        return std::nullopt;
    Sealed sealed{QByteArray(aesBlock, Qt::Uninitialized), QByteArray(secret.size() + aesBlock, Qt::Uninitialized)};
    if (lib().RAND_bytes(bytes(sealed.iv), aesBlock) != 1)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(lib().EVP_CIPHER_CTX_new());
    int written = 0;
    int last = 0;
    if (!ctx ||
        lib().EVP_EncryptInit_ex(ctx.get(), lib().EVP_aes_128_cbc(), nullptr, m_aesKey.data(), bytes(sealed.iv)) != 1 ||
        lib().EVP_EncryptUpdate(ctx.get(), bytes(sealed.ciphertext), &written, bytes(secret), int(secret.size())) !=
            1 ||
        lib().EVP_EncryptFinal_ex(ctx.get(), bytes(sealed.ciphertext) + written, &last) != 1)
        return std::nullopt;
    sealed.ciphertext.truncate(written + last);
    return sealed;
}

std::optional<QByteArray> SecretSessionCipher::open(const QByteArray& iv, const QByteArray& ciphertext) const
{
    if (!m_agreed || iv.size() != aesBlock || ciphertext.isEmpty() || ciphertext.size() % aesBlock != 0)
        return std::nullopt;
    QByteArray plain(ciphertext.size() + aesBlock, Qt::Uninitialized);
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(lib().EVP_CIPHER_CTX_new());
    int written = 0;
    int last = 0;
    if (!ctx ||
        lib().EVP_DecryptInit_ex(ctx.get(), lib().EVP_aes_128_cbc(), nullptr, m_aesKey.data(), bytes(iv)) != 1 ||
        lib().EVP_DecryptUpdate(ctx.get(), bytes(plain), &written, bytes(ciphertext), int(ciphertext.size())) != 1 ||
        lib().EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + written, &last) != 1) {
        lib().OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        return std::nullopt;
    }
    plain.truncate(written + last);
    return plain;
}
