#include "services/BrandingToolLinkGenerator.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace quantelo {

namespace {

struct UrlHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

UrlHandle parse(std::string_view address) {
    UrlHandle handle(curl_url());
    if (!handle) {
        return nullptr;
    }
    const std::string text(address);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return nullptr;
    }
    return handle;
}

std::optional<std::string> part(CURLU* handle, CURLUPart which) {
    char* raw = nullptr;
    if (curl_url_get(handle, which, &raw, 0) != CURLUE_OK || !raw) {
        return std::nullopt;
    }
    const CurlText text(raw);
    return std::string(text.get());
}

// Unreserved characters and the sub-delimiters a query value may hold, "+"
// among them; "&", "=" and "#" are encoded.
bool keptInQuery(unsigned char c) {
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
    default: return false;
    }
}

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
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
        const std::string item = percentEncoded(name) + "=" + percentEncoded(value);
        if (curl_url_set(handle, CURLUPART_QUERY, item.c_str(), CURLU_APPENDQUERY) != CURLUE_OK) {
            return std::nullopt;
        }
    }
    return part(handle, CURLUPART_URL);
}

} // namespace

std::optional<std::string> BrandingToolLinkGenerator::parsedURL(std::string_view address) {
    const UrlHandle handle = parse(address);
    if (!handle) {
        return std::nullopt;
    }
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
    const std::optional<std::string> scheme = part(handle.get(), CURLUPART_SCHEME);
    const bool secure = scheme && *scheme == "https";
    return withItems(handle.get(), {{"token", secure ? std::string(accessToken) : std::string()},
                                    {"theme", "night"},
                                    {"language", std::string(languageTag)},
                                    {"platform", "Quantelo"}});
}

} // namespace quantelo
