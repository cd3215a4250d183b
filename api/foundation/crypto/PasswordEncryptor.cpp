/*
 * Turns a logon password into the text form selected by a numeric type: an XOR mix, AES-CBC or
 * AES-GCM, each combined with the configured fixed bytes and returned as base64. The entry point
 * at the end fetches those bytes once and passes them down, so the helpers touch no shared state.
 * An empty optional means that settings, key or cipher failed, while an unknown type gives the
 * password back unchanged.
 */
#include "foundation/crypto/PasswordEncryptor.h"

#include "foundation/crypto/CryptoSettings.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <vector>

namespace quantelo::PasswordEncryptor {

namespace {

using Bytes = std::vector<unsigned char>;
using FixedBytes = CryptoSettings::FixedBytes;

constexpr int kTagLength = 16;

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

std::string base64(const Bytes& bytes) {
    if (bytes.empty())
        return std::string();
    // Base64 takes 4 characters for every 3 bytes begun, and EVP_EncodeBlock also writes a
    // terminating zero. For 16 bytes that is 24 + 1 = 25, cut back to 24 below.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(length));
    return out;
}

const EVP_CIPHER* cipherFor(size_t keyLength, bool gcm) {
    switch (keyLength) {
    case 16: return gcm ? EVP_aes_128_gcm() : EVP_aes_128_cbc();
    case 24: return gcm ? EVP_aes_192_gcm() : EVP_aes_192_cbc();
    case 32: return gcm ? EVP_aes_256_gcm() : EVP_aes_256_cbc();
    default: return nullptr;
    }
}

std::optional<std::string> mix(std::string_view password, std::string_view key, const FixedBytes& fixed) {
    // An empty key would make the modulo below divide by zero.
    if (key.empty())
        return std::nullopt;
    Bytes out(password.size());
    for (size_t i = 0; i < password.size(); ++i) {
        // Key and fixed bytes repeat independently, each at its own length. With key byte 0x31,
        // fixed byte 0x0F and password byte 0x41 the result is 0x7F; applying the same two bytes
        // again restores 0x41.
        const auto k = static_cast<unsigned char>(key[i % key.size()]);
        out[i] =
            static_cast<unsigned char>(k ^ fixed[i % fixed.size()] ^ static_cast<unsigned char>(password[i]));
    }
    return base64(out);
}

std::optional<std::string> cbc(std::string_view password, std::string_view key, const FixedBytes& fixed) {
    const EVP_CIPHER* cipher = cipherFor(key.size(), false);
    // Keeps the length, with padding or tag added, within the int that OpenSSL takes.
    if (!cipher || password.size() > static_cast<size_t>(INT_MAX - 32))
        return std::nullopt;
    Context ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr,
                                   reinterpret_cast<const unsigned char*>(key.data()), fixed.data()) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes: a 10-byte password becomes 16, a 16-byte one 32.
    Bytes out(password.size() + 16);
    int written = 0;
    int last = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &written,
                          reinterpret_cast<const unsigned char*>(password.data()),
                          static_cast<int>(password.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(written + last));
    return base64(out);
}

std::optional<std::string> gcm(std::string_view password, std::string_view key, const FixedBytes& fixed) {
    const EVP_CIPHER* cipher = cipherFor(key.size(), true);
    if (!cipher || password.size() > static_cast<size_t>(INT_MAX - 32))
        return std::nullopt;
    Context ctx(EVP_CIPHER_CTX_new());
    // The order matters: the cipher is chosen first, then the vector length is raised from GCM's
    // default of 12 bytes to 16, and only then are key and vector given, so that all 16 bytes are
    // used.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(fixed.size()), nullptr) !=
            1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           fixed.data()) != 1)
        return std::nullopt;
    // GCM does not pad, so the cipher text is as long as the password and only the tag is added:
    // 10 bytes become 26, or 36 base64 characters.
    Bytes out(password.size() + kTagLength);
    int written = 0;
    int last = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &written,
                          reinterpret_cast<const unsigned char*>(password.data()),
                          static_cast<int>(password.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        return std::nullopt;
    const size_t cipherLength = static_cast<size_t>(written + last);
    // The tag exists only after the final step; it is appended straight behind the cipher text,
    // where the receiver has to split off the last 16 bytes.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLength, out.data() + cipherLength) != 1)
        return std::nullopt;
    out.resize(cipherLength + kTagLength);
    return base64(out);
}

} // namespace

std::optional<std::string> encrypt(std::string_view password, std::string_view key, int64_t encryptionType) {
    // Decided before the settings are read, so these types work even when no fixed bytes are
    // configured.
    if (encryptionType < 0 || encryptionType > 2)
        return std::string(password);
    const auto fixed = CryptoSettings::passwordFixedBytes();
    if (!fixed)
        return std::nullopt;
    switch (encryptionType) {
    case 0: return mix(password, key, *fixed);
    case 1: return cbc(password, key, *fixed);
    // Only type 2 can reach this, given the range check above.
    default: return gcm(password, key, *fixed);
    }
}

} // namespace quantelo::PasswordEncryptor
