/*
 * Enciphers and deciphers byte buffers with AES-CBC, with or without an authentication tag. The
 * enciphered form carries its random vector in front, so the key is all a reader needs besides the
 * buffer. Sealing runs aesEncrypt first and then tags the result; opening goes the other way,
 * checking the tag before anything is deciphered. Both directions meet in runCbc. No state is kept
 * between calls, and failures come back as an empty optional.
 */
#include "foundation/crypto/AesCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace quantelo {

namespace {

constexpr size_t kBlock = 16;

// The key length alone picks the AES variant. Null marks an unsupported length, which the public
// functions use as their key check before they allocate or compute a tag.
const EVP_CIPHER* cbcCipherForKey(size_t keyLength) {
    switch (keyLength) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
    }
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// One CBC pass with PKCS#7 padding; writes into `out` and answers the count.
std::optional<size_t> runCbc(bool encrypt, std::string_view key, const uint8_t* iv, const uint8_t* in,
                             size_t inLength, uint8_t* out) {
    const EVP_CIPHER* cipher = cbcCipherForKey(key.size());
    // OpenSSL counts in int, so the limit leaves one block spare: the text plus up to 16 bytes of
    // padding still fits an int.
    if (!cipher || inLength > static_cast<size_t>(INT_MAX - static_cast<int>(kBlock)))
        return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, iv, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &written, in, static_cast<int>(inLength)) != 1)
        return std::nullopt;
    // When enciphering, this writes the padded last block. When deciphering, it checks and strips
    // the padding, so malformed padding or a length that is not whole blocks fails here, after
    // earlier blocks were already written to `out`.
    if (EVP_CipherFinal_ex(ctx.get(), out + written, &finalWritten) != 1)
        return std::nullopt;
    return static_cast<size_t>(written) + static_cast<size_t>(finalWritten);
}

constexpr std::string_view kSealPrefix = "QTLSEAL1";
constexpr size_t kTag = 32;
// The 8 counts the characters of kSealPrefix, giving 40 bytes before the enciphered layout; the
// two must change together.
constexpr size_t kSealHeader = 8 + kTag;

// The tag over the enciphered layout, with a key of its own derived from the
// key text.
std::optional<std::array<unsigned char, kTag>> sealTag(const uint8_t* enciphered, size_t length,
                                                       std::string_view key) {
    // This label separates the tag's key from the cipher key. Changing its text changes the tags,
    // so data sealed earlier would no longer open.
    static constexpr std::string_view kPurpose = "quantelo seal authentication";
    std::array<unsigned char, kTag> macKey{};
    unsigned int macKeyLength = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(kPurpose.data()), kPurpose.size(), macKey.data(),
             &macKeyLength) == nullptr ||
        macKeyLength != kTag) {
        return std::nullopt;
    }
    std::array<unsigned char, kTag> tag{};
    unsigned int tagLength = 0;
    const unsigned char* done = HMAC(EVP_sha256(), macKey.data(), static_cast<int>(macKey.size()), enciphered,
                                     length, tag.data(), &tagLength);
    // Wiped before the result is examined, so the derived key is cleared on the failing path too.
    OPENSSL_cleanse(macKey.data(), macKey.size());
    if (done == nullptr || tagLength != kTag) {
        return std::nullopt;
    }
    return tag;
}

} // namespace

bool isAesSealed(const Bytes& input) noexcept {
    // The smallest sealed input is 40 + 32 = 72 bytes: header, vector and one cipher block, and 72
    // % 16 equals 40 % 16, which is 8. Testing the size first also keeps the prefix comparison
    // inside the buffer.
    return input.size() >= kSealHeader + 2 * kBlock && input.size() % kBlock == kSealHeader % kBlock &&
           std::equal(kSealPrefix.begin(), kSealPrefix.end(), input.begin(),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

std::optional<Bytes> aesSeal(const Bytes& input, std::string_view key) {
    const auto enciphered = aesEncrypt(input, key);
    if (!enciphered)
        return std::nullopt;
    // The tag is taken over the vector as well as the cipher text, so a change to either is
    // noticed on opening.
    const auto tag = sealTag(enciphered->data(), enciphered->size(), key);
    if (!tag)
        return std::nullopt;
    Bytes out;
    out.reserve(kSealHeader + enciphered->size());
    out.insert(out.end(), kSealPrefix.begin(), kSealPrefix.end());
    out.insert(out.end(), tag->begin(), tag->end());
    out.insert(out.end(), enciphered->begin(), enciphered->end());
    return out;
}

std::optional<Bytes> aesOpen(const Bytes& input, std::string_view key) {
    if (!isAesSealed(input))
        return aesDecrypt(input, key);
    if (!cbcCipherForKey(key.size()))
        return std::nullopt;
    const uint8_t* enciphered = input.data() + kSealHeader;
    const size_t length = input.size() - kSealHeader;
    const auto tag = sealTag(enciphered, length, key);
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not tell how
    // much of a tag matched. The stored tag starts at offset 8, right after the prefix.
    if (!tag || CRYPTO_memcmp(tag->data(), input.data() + kSealPrefix.size(), kTag) != 0)
        return std::nullopt;
    return aesDecrypt(Bytes(enciphered, enciphered + length), key);
}

std::optional<Bytes> aesDecrypt(const Bytes& input, std::string_view key) {
    if (!cbcCipherForKey(key.size()))
        return std::nullopt;
    // An input of exactly 16 bytes passes this test but has no cipher text; the final step in
    // runCbc then fails and the answer is still nothing.
    if (input.size() < kBlock)
        return std::nullopt;
    // The decryptor may write up to one block beyond the payload before it
    // strips the padding.
    Bytes out(input.size() - kBlock + kBlock);
    const auto count =
        runCbc(false, key, input.data(), input.data() + kBlock, input.size() - kBlock, out.data());
    if (!count)
        return std::nullopt;
    out.resize(*count);
    return out;
}

std::optional<Bytes> aesEncrypt(const Bytes& input, std::string_view key) {
    if (!cbcCipherForKey(key.size()))
        return std::nullopt;
    // Room for the vector, the text and a full block of padding. For 20 bytes of input, 52 are
    // allocated, the cipher text takes 32 and the result is cut to 48.
    Bytes out(input.size() + 2 * kBlock);
    if (RAND_bytes(out.data(), static_cast<int>(kBlock)) != 1)
        return std::nullopt;
    // The vector just drawn is read from the front of `out` while the cipher text is written
    // behind it, so the two ranges do not overlap.
    const auto count = runCbc(true, key, out.data(), input.data(), input.size(), out.data() + kBlock);
    if (!count)
        return std::nullopt;
    out.resize(kBlock + *count);
    return out;
}

} // namespace quantelo
