// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/SecretSessionCipher.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

namespace {
constexpr int primeBytes = 128;
constexpr int aesBlock = 16;

struct BnFree {
    void operator()(BIGNUM* n) const { BN_clear_free(n); }
};
struct BnCtxFree {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct KdfFree {
    void operator()(EVP_KDF* k) const { EVP_KDF_free(k); }
};
struct KdfCtxFree {
    void operator()(EVP_KDF_CTX* c) const { EVP_KDF_CTX_free(c); }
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
    OPENSSL_cleanse(m_aesKey.data(), m_aesKey.size());
}

std::unique_ptr<SecretSessionCipher> SecretSessionCipher::create()
{
    auto keys = std::make_unique<Keys>();
    keys->prime.reset(BN_get_rfc2409_prime_1024(nullptr));
    keys->secret.reset(BN_secure_new());
    Bn generator(BN_new());
    Bn pub(BN_new());
    std::unique_ptr<BN_CTX, BnCtxFree> ctx(BN_CTX_secure_new());
    if (!keys->prime || !keys->secret || !generator || !pub || !ctx || !BN_set_word(generator.get(), 2))
        return nullptr;
    // A private exponent in [2, p - 2].
    Bn range(BN_dup(keys->prime.get()));
    if (!range || !BN_sub_word(range.get(), 3) || !BN_priv_rand_range(keys->secret.get(), range.get()) ||
        !BN_add_word(keys->secret.get(), 2))
        return nullptr;
    if (!BN_mod_exp(pub.get(), generator.get(), keys->secret.get(), keys->prime.get(), ctx.get()))
        return nullptr;
    QByteArray publicKey(primeBytes, Qt::Uninitialized);
    if (BN_bn2binpad(pub.get(), bytes(publicKey), primeBytes) != primeBytes)
        return nullptr;
    return std::unique_ptr<SecretSessionCipher>(new SecretSessionCipher(std::move(keys), std::move(publicKey)));
}

bool SecretSessionCipher::agree(const QByteArray& servicePublicKey)
{
    if (!m_keys || servicePublicKey.isEmpty() || servicePublicKey.size() > primeBytes)
        return false;
    Bn peer(BN_bin2bn(bytes(servicePublicKey), int(servicePublicKey.size()), nullptr));
    Bn upper(BN_dup(m_keys->prime.get()));
    Bn shared(BN_secure_new());
    std::unique_ptr<BN_CTX, BnCtxFree> ctx(BN_CTX_secure_new());
    if (!peer || !upper || !shared || !ctx || !BN_sub_word(upper.get(), 1))
        return false;
    // 1 < y < p - 1: anything else would force a known shared number.
    if (BN_cmp(peer.get(), BN_value_one()) <= 0 || BN_cmp(peer.get(), upper.get()) >= 0)
        return false;
    if (!BN_mod_exp(shared.get(), peer.get(), m_keys->secret.get(), m_keys->prime.get(), ctx.get()))
        return false;
    // The shared number as big-endian bytes padded to the prime's length, as both ends of the protocol write it.
    std::array<unsigned char, primeBytes> ikm{};
    if (BN_bn2binpad(shared.get(), ikm.data(), primeBytes) != primeBytes)
        return false;

    std::unique_ptr<EVP_KDF, KdfFree> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
    std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> kctx(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr);
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, ikm.data(), ikm.size()),
        OSSL_PARAM_construct_end(),
    };
    const bool derived = kctx && EVP_KDF_derive(kctx.get(), m_aesKey.data(), m_aesKey.size(), params) == 1;
    OPENSSL_cleanse(ikm.data(), ikm.size());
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
    if (RAND_bytes(bytes(sealed.iv), aesBlock) != 1)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int last = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, m_aesKey.data(), bytes(sealed.iv)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), bytes(sealed.ciphertext), &written, bytes(secret), int(secret.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), bytes(sealed.ciphertext) + written, &last) != 1)
        return std::nullopt;
    sealed.ciphertext.truncate(written + last);
    return sealed;
}

std::optional<QByteArray> SecretSessionCipher::open(const QByteArray& iv, const QByteArray& ciphertext) const
{
    if (!m_agreed || iv.size() != aesBlock || ciphertext.isEmpty() || ciphertext.size() % aesBlock != 0)
        return std::nullopt;
    QByteArray plain(ciphertext.size() + aesBlock, Qt::Uninitialized);
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int last = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, m_aesKey.data(), bytes(iv)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bytes(plain), &written, bytes(ciphertext), int(ciphertext.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + written, &last) != 1) {
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        return std::nullopt;
    }
    plain.truncate(written + last);
    return plain;
}
