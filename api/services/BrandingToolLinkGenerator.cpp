/*
 * Builds web links to partner tools by parsing an address with libcurl, appending percent-encoded
 * query items and reading the finished address back. Some links also carry a proof of the user: an
 * MD5 digest over the user and a secret key, or a Blowfish-encrypted text in base64. The path is
 * the same throughout: parse, check the scheme, compute the token, append, so a failed step ends
 * in an empty optional and not a partial link. The links with a digest or encrypted token require
 * https, while the plain token link drops the token without it. The only lasting state is the
 * OpenSSL context, made on first use.
 */
#include "services/BrandingToolLinkGenerator.h"

#include "foundation/text/WipeSecret.h"
#include "platform/CurlLibrary.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cctype>
#include <memory>

namespace quantelo {

namespace {

struct UrlHandleDeleter {
    // No null check on the library is needed: a handle exists only if the library was there to
    // create it, and `unique_ptr` does not call the deleter for null.
    void operator()(CURLU* handle) const { curlLibrary()->curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

struct CurlTextDeleter {
    // Text returned by `curl_url_get` belongs to the caller and must be released with libcurl's
    // own `curl_free`, not with `delete`.
    void operator()(char* text) const { curlLibrary()->curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// Null also without libcurl: the calls on a handle below never come then.
UrlHandle parse(std::string_view address) {
    const CurlLibrary* curl = curlLibrary();
    if (curl == nullptr) {
        return nullptr;
    }
    UrlHandle handle(curl->curl_url());
    if (!handle) {
        return nullptr;
    }
    // A `string_view` need not end in a zero byte, which libcurl's C interface requires, so the
    // text is copied first.
    const std::string text(address);
    // The flag admits schemes that libcurl cannot transfer, so success says nothing about https;
    // callers test that with `isHttps`. An address without a scheme is refused, as no flag asks
    // libcurl to guess one.
    if (curl->curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
        CURLUE_OK) {
        return nullptr;
    }
    return handle;
}

std::optional<std::string> part(CURLU* handle, CURLUPart which) {
    char* raw = nullptr;
    // A part that the address lacks and a failed call look the same to the caller: both give an
    // empty optional.
    if (curlLibrary()->curl_url_get(handle, which, &raw, 0) != CURLUE_OK || !raw) {
        return std::nullopt;
    }
    const CurlText text(raw);
    return std::string(text.get());
}

// Unreserved characters and the sub-delimiters a query value may hold, "+"
// among them; "&", "=" and "#" are encoded.
bool keptInQuery(unsigned char c) {
    // The parameter is an unsigned char because `isalnum` is undefined for negative values other
    // than EOF.
    if (std::isalnum(c)) {
        return true;
    }
    switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '+':
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case ',':
    case ';':
    case ':':
    case '@':
    case '/':
    case '?': return true;
    // "%" also ends here, so text that is already encoded is encoded again: "%20" becomes "%2520".
    // Names and values must be passed in raw.
    default: return false;
    }
}

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    // Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. "a b&c" gives
    // "a%20b%26c".
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptInQuery(c)) {
            encoded.push_back(ch);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[c >> 4]);
            encoded.push_back(kHex[c & 0x0F]);
        }
    }
    return encoded;
}

// The parsed address with the items appended after its own query items.
std::optional<std::string> withItems(CURLU* handle, const BrandingToolLinkGenerator::QueryItems& items) {
    for (const auto& [name, value] : items) {
        // Name and value are encoded separately so that the "=" between them stays literal, while
        // an "&" or "=" inside either cannot split the item.
        const std::string item = percentEncoded(name) + "=" + percentEncoded(value);
        // `CURLU_APPENDQUERY` puts the "&" in front when a query exists: "x=1" plus theme and
        // night gives "x=1&theme=night". The handle is changed item by item, so after a failure it
        // holds a partial query and must be dropped.
        if (curlLibrary()->curl_url_set(handle, CURLUPART_QUERY, item.c_str(), CURLU_APPENDQUERY) !=
            CURLUE_OK) {
            return std::nullopt;
        }
    }
    return part(handle, CURLUPART_URL);
}

bool isHttps(CURLU* handle) {
    const std::optional<std::string> scheme = part(handle, CURLUPART_SCHEME);
    return scheme && *scheme == "https";
}

std::int64_t wholeSeconds(BrandingToolLinkGenerator::Clock::time_point now) {
    // `floor` rounds towards the past: 12.9 seconds gives 12, and half a second before the epoch
    // gives -1 where a plain cast would give 0.
    return std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
}

std::string upperCased(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        // The cast to unsigned char keeps bytes above 127 within the range `toupper` accepts.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

// The expiry item, when the account is live, and the digest both links carry.
struct AutochartistProof {
    // Empty for accounts that are not live; the link builders must then leave the item out.
    std::optional<std::string> expire;
    std::string digest;
};

AutochartistProof autochartistProof(const BrandingToolLinkGenerator::AutochartistFields& tool,
                                    std::string_view user, BrandingToolLinkGenerator::Clock::time_point now) {
    AutochartistProof proof;
    std::string source(user);
    // The account type is compared without regard to case. For user "u1" and key "K", a live
    // account at second 1000 gets expire 87400 and the source "u1|0|87400K"; any other type gets
    // "u1|1K".
    if (upperCased(tool.accountType) == "LIVE") {
        // 86400 seconds is one day. The same string enters the digest and the link, so the two
        // cannot disagree about the expiry.
        proof.expire = std::to_string(wholeSeconds(now) + 86400);
        source += "|0|" + *proof.expire;
    } else {
        source += "|1";
    }
    source += tool.secretKey;
    proof.digest = BrandingToolLinkGenerator::md5Hex(source);
    return proof;
}

// A library context of the generator's own with the legacy provider, which
// holds Blowfish in OpenSSL 3. Made once; null when the provider is missing.
OSSL_LIB_CTX* legacyContext() {
    // Initialising a local static is thread-safe and happens once, so a failure is remembered too
    // and is not retried. The context is kept until the process ends.
    static OSSL_LIB_CTX* const context = [] {
        OSSL_LIB_CTX* made = OSSL_LIB_CTX_new();
        // The provider is loaded into this context only, which leaves the process-wide default
        // context as it was.
        if (made && !OSSL_PROVIDER_load(made, "legacy")) {
            OSSL_LIB_CTX_free(made);
            return static_cast<OSSL_LIB_CTX*>(nullptr);
        }
        return made;
    }();
    return context;
}

// A symbol's position is its six-bit value, from A = 0 to "/" = 63. Encoding indexes the text and
// decoding searches it, so its order must not change.
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string BrandingToolLinkGenerator::md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // An MD5 digest has 16 bytes and gives 32 digits; the buffer has room for the largest digest
    // OpenSSL makes. A failed call returns empty text.
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

std::optional<std::string> BrandingToolLinkGenerator::blowfishEncrypted(std::string_view plain,
                                                                        std::string_view key) {
    OSSL_LIB_CTX* const context = legacyContext();
    if (!context || key.empty()) {
        return std::nullopt;
    }
    // The cipher is fetched from the legacy context explicitly, because the default context need
    // not offer Blowfish.
    const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
        EVP_CIPHER_fetch(context, "BF-ECB", nullptr), &EVP_CIPHER_free);
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> state(EVP_CIPHER_CTX_new(),
                                                                                &EVP_CIPHER_CTX_free);
    // Initialisation takes two calls because the key length must be set between choosing the
    // cipher and supplying the key. Giving the key at once would read it with the cipher's default
    // length of 16 bytes. The `||` chain keeps this order and stops at the first failure. ECB uses
    // no initialisation vector, so that argument is null.
    if (!cipher || !state || EVP_EncryptInit_ex2(state.get(), cipher.get(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_key_length(state.get(), static_cast<int>(key.size())) != 1 ||
        EVP_EncryptInit_ex2(state.get(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                            nullptr) != 1) {
        return std::nullopt;
    }
    // The default padding adds 1 to 8 bytes to fill the 8-byte block: 13 bytes become 16, and 16
    // become 24. Eight extra bytes are therefore enough for any length.
    std::string out(plain.size() + 8, '\0');
    int written = 0;
    int last = 0;
    auto* const bytes = reinterpret_cast<unsigned char*>(out.data());
    // The update writes the whole blocks and the final call the padded one, right after them. For
    // 13 bytes, `written` and `last` are both 8.
    if (EVP_EncryptUpdate(state.get(), bytes, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(state.get(), bytes + written, &last) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

std::string BrandingToolLinkGenerator::base64Encoded(std::string_view bytes) {
    std::string text;
    // Every started group of three bytes takes four symbols: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // The cast prevents a byte above 127 from being sign-extended over the other bits of the
        // group. "Ma" forms 0x4D6100, whose six-bit parts 19, 22 and 4 give "TWE", and the missing
        // third byte adds "=".
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1) {
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        if (left > 2) {
            group |= static_cast<unsigned char>(bytes[i + 2]);
        }
        text.push_back(kBase64Alphabet[(group >> 18) & 0x3F]);
        text.push_back(kBase64Alphabet[(group >> 12) & 0x3F]);
        text.push_back(left > 1 ? kBase64Alphabet[(group >> 6) & 0x3F] : '=');
        text.push_back(left > 2 ? kBase64Alphabet[group & 0x3F] : '=');
    }
    return text;
}

std::string BrandingToolLinkGenerator::base64Decoded(std::string_view text) {
    std::string bytes;
    std::uint32_t group = 0;
    int held = 0;
    for (const char c : text) {
        const std::size_t value = kBase64Alphabet.find(c);
        // Characters outside the alphabet are skipped, including "=" and line breaks, so padded
        // and unpadded text decode alike.
        if (value == std::string_view::npos) {
            continue;
        }
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++held == 4) {
            bytes.push_back(static_cast<char>((group >> 16) & 0xFF));
            bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
            bytes.push_back(static_cast<char>(group & 0xFF));
            group = 0;
            held = 0;
        }
    }
    // A tail of one symbol holds no whole byte: the text does not decode.
    if (held == 1) {
        return {};
    }
    if (held == 2) {
        // Two symbols hold 12 bits, of which the upper 8 are the byte: "TQ" is 19 and 16, together
        // 1232, and 1232 >> 4 is 77, "M".
        bytes.push_back(static_cast<char>((group >> 4) & 0xFF));
    } else if (held == 3) {
        // Three symbols hold 18 bits, two bytes and 2 spare bits, hence the shifts by 10 and 2:
        // "TWE" gives "Ma".
        bytes.push_back(static_cast<char>((group >> 10) & 0xFF));
        bytes.push_back(static_cast<char>((group >> 2) & 0xFF));
    }
    return bytes;
}

std::optional<std::string> BrandingToolLinkGenerator::parsedURL(std::string_view address) {
    const UrlHandle handle = parse(address);
    if (!handle) {
        return std::nullopt;
    }
    // The address is put together again from its parsed parts, so it can differ from the input; an
    // empty path, for example, comes back as "/".
    return part(handle.get(), CURLUPART_URL);
}

std::optional<std::string> BrandingToolLinkGenerator::appendingQueryItems(std::string_view address,
                                                                          const QueryItems& items) {
    const UrlHandle handle = parse(address);
    return handle ? withItems(handle.get(), items) : std::nullopt;
}

std::optional<std::string> BrandingToolLinkGenerator::linkTokenLangLink(std::string_view address,
                                                                        std::string_view accessToken,
                                                                        std::string_view languageTag) {
    const UrlHandle handle = parse(address);
    if (!handle) {
        return std::nullopt;
    }
    // Without https the link is still built, but its token item is empty, so the access token is
    // not sent in the clear.
    const bool secure = isHttps(handle.get());
    return withItems(handle.get(), {{"token", secure ? std::string(accessToken) : std::string()},
                                    {"theme", "night"},
                                    {"language", std::string(languageTag)},
                                    {"platform", "Quantelo"}});
}

std::optional<std::string>
BrandingToolLinkGenerator::autochartistIFrameLink(std::string_view address, const AutochartistFields& tool,
                                                  std::string_view user, std::string_view locale,
                                                  std::string_view css, Clock::time_point now) {
    const UrlHandle handle = parse(address);
    // The null test must come first, because `isHttps` reads from the handle.
    if (!handle || !isHttps(handle.get())) {
        return std::nullopt;
    }
    const AutochartistProof proof = autochartistProof(tool, user, now);
    QueryItems items{{"broker_id", tool.brokerID},
                     {"account_type", tool.accountType},
                     {"user", std::string(user)},
                     {"trade_now", "n"}};
    // The expiry is inserted before the locale, and only for a live account. The digest already
    // covers the same value.
    if (proof.expire) {
        items.emplace_back("expire", *proof.expire);
    }
    items.emplace_back("locale", std::string(locale));
    items.emplace_back("css", std::string(css));
    items.emplace_back("layout", "vertical");
    items.emplace_back("token", proof.digest);
    return withItems(handle.get(), items);
}

std::optional<std::string> BrandingToolLinkGenerator::autochartistToolLink(std::string_view address,
                                                                           const AutochartistFields& tool,
                                                                           std::string_view user,
                                                                           std::string_view locale,
                                                                           Clock::time_point now) {
    const UrlHandle handle = parse(address);
    if (!handle || !isHttps(handle.get())) {
        return std::nullopt;
    }
    // Host and path are both read before either is replaced. The sub-domain is put in front of the
    // host with a dot.
    const std::string host = tool.ssoDNS + "." + part(handle.get(), CURLUPART_HOST).value_or("");
    std::string path = part(handle.get(), CURLUPART_PATH).value_or("");
    // Ensures one slash before the end point: both "/app" and "/app/" with the end point "login"
    // give "/app/login".
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    path += tool.ssoEndPoint;
    if (curlLibrary()->curl_url_set(handle.get(), CURLUPART_HOST, host.c_str(), 0) != CURLUE_OK ||
        curlLibrary()->curl_url_set(handle.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    const AutochartistProof proof = autochartistProof(tool, user, now);
    QueryItems items{{"username", std::string(user)}, {"account_type", tool.accountType}};
    // The proof is the same as in the iframe link, but the digest travels as "logintoken" here and
    // as "token" there.
    if (proof.expire) {
        items.emplace_back("expire", *proof.expire);
    }
    items.emplace_back("locale", std::string(locale));
    items.emplace_back("logintoken", proof.digest);
    return withItems(handle.get(), items);
}

std::optional<std::string>
BrandingToolLinkGenerator::tradingCentralToolLink(std::string_view address, std::string_view partner,
                                                  std::string_view user, std::string_view languageTag,
                                                  std::string_view key, Clock::time_point now) {
    const UrlHandle handle = parse(address);
    if (!handle || !isHttps(handle.get())) {
        return std::nullopt;
    }
    // The time makes the token differ from one second to the next. Partner "p", user "u" and
    // language "en" at second 1000 give "p,u,en,1000".
    const std::string plain = std::string(partner) + "," + std::string(user) + "," +
                              std::string(languageTag) + "," + std::to_string(wholeSeconds(now));
    std::string keyBytes = base64Decoded(key);
    // The limits are 40 and 448 bits; the upper one is Blowfish's longest key. Key text that does
    // not decode gives zero bytes and fails here as well.
    const bool keySized = keyBytes.size() >= 5 && keyBytes.size() <= 56;
    const std::optional<std::string> enciphered =
        keySized ? blowfishEncrypted(plain, keyBytes) : std::optional<std::string>();
    // The key's bytes do not stay behind in freed memory.
    wipeSecret(keyBytes);
    if (!enciphered) {
        return std::nullopt;
    }
    // Of the base64 symbols, "=" is encoded as "%3D" on the way in, while "+" and "/" pass through
    // unchanged.
    const std::optional<std::string> built = withItems(handle.get(), {{"token", base64Encoded(*enciphered)}});
    if (!built) {
        return std::nullopt;
    }
    std::string text;
    text.reserve(built->size());
    for (const char c : *built) {
        // Query readers commonly take "+" for a blank, which would corrupt the base64 token, so it
        // is escaped here. The loop covers the whole address, so a "+" that came with the original
        // address is escaped too.
        if (c == '+') {
            text += "%2B";
        } else {
            text.push_back(c);
        }
    }
    // Parsing once more confirms that the edited text is still a valid address. The "%2B" stays as
    // it is, since libcurl is not asked to encode.
    return parsedURL(text);
}

} // namespace quantelo
