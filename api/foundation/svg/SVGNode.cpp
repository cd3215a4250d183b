/*
 * Turns SVG text, files or downloaded bytes into an immutable SVGNode. Downloaded bytes pass
 * through repairedUtf8() first, while text and files go to parse() as they are. parse() uses
 * libxml2 to check the document and read the root's extent, then frees the tree and keeps only the
 * text and that extent. Failures give a null pointer and, where the caller passed an SVGError, a
 * code and a reason.
 */
#include "foundation/svg/SVGNode.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <vector>

namespace quantelo {

namespace {

void initialiseParserOnce() {
    // Loaders may parse on different threads, and call_once makes the others wait until the
    // library is initialised.
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

std::optional<std::string> attribute(xmlNode* node, const char* name) {
    // xmlGetProp returns an allocated copy that must go back through xmlFree. Null means the
    // attribute is absent; an empty attribute gives an empty string instead.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// A length in user units: a number with an optional "px" unit. Percentages and
// other units give nothing, as does anything that is not positive.
std::optional<double> positiveLength(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const char* begin = text->c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    // No number was read, as with "auto" or an empty text.
    if (end == begin) {
        return std::nullopt;
    }
    // What follows the number must be "px" or blank: "24px" and "24 " give 24, while "50%" and "24
    // px" give nothing, since only trailing space is trimmed.
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) {
        unit.pop_back();
    }
    if (!unit.empty() && unit != "px") {
        return std::nullopt;
    }
    // Written as a negation so that NaN, which strtod accepts as input, is refused along with zero
    // and negative values.
    if (!(value > 0)) {
        return std::nullopt;
    }
    return value;
}

std::optional<SVGRect> viewBox(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    // Commas become spaces so that the stream can split the numbers: "0,0,24,24" reads like "0 0
    // 24 24". The origin may be negative; only the size must be positive.
    std::string spaced = *text;
    for (char& c : spaced) {
        if (c == ',') {
            c = ' ';
        }
    }
    std::istringstream in(spaced);
    SVGRect rect;
    if (!(in >> rect.x >> rect.y >> rect.width >> rect.height)) {
        return std::nullopt;
    }
    std::string rest;
    // A successful fifth read means extra text, so "0 0 24 24 5" is refused as a whole.
    if (in >> rest || !(rect.width > 0) || !(rect.height > 0)) {
        return std::nullopt;
    }
    return rect;
}

void setError(SVGError* error, int code, std::string reason) {
    if (error != nullptr) {
        *error = SVGError{SVGError::parserDomain, code, std::move(reason)};
    }
}

} // namespace

SVGNodePtr SVGNode::parse(std::string_view text, SVGError* error) {
    initialiseParserOnce();
    // No network, no entity expansion and no external DTD: a downloaded
    // document cannot make the parser read files or other addresses.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (context == nullptr) {
        setError(error, 1, "The SVG parser could not start.");
        return nullptr;
    }
    // The explicit encoding overrides the one declared in the document, which matches text that
    // repairedUtf8() has already made UTF-8.
    xmlDocPtr document =
        xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), "image.svg", "UTF-8", options);
    if (document == nullptr) {
        std::string reason = "The document is not well-formed XML";
        // The message belongs to the context, so it is copied into the reason before the context
        // is freed.
        if (context->lastError.message != nullptr) {
            reason += ": ";
            reason += context->lastError.message;
            while (!reason.empty() && reason.back() == '\n') {
                reason.pop_back();
            }
        }
        setError(error, context->lastError.code != 0 ? context->lastError.code : 2, reason);
        xmlFreeParserCtxt(context);
        return nullptr;
    }
    // Freeing the context does not free the document, which needs its own xmlFreeDoc on every path
    // below.
    xmlFreeParserCtxt(context);
    xmlNode* root = xmlDocGetRootElement(document);
    if (root == nullptr || xmlStrcmp(root->name, reinterpret_cast<const xmlChar*>("svg")) != 0) {
        xmlFreeDoc(document);
        setError(error, 3, "The document has no <svg> root element.");
        return nullptr;
    }
    std::optional<SVGRect> box = viewBox(attribute(root, "viewBox"));
    // Width and height count only when there is no usable viewBox, and both are needed. With
    // neither source the drawing is still returned, without an extent.
    if (!box) {
        auto width = positiveLength(attribute(root, "width"));
        auto height = positiveLength(attribute(root, "height"));
        if (width && height) {
            box = SVGRect{0, 0, *width, *height};
        }
    }
    xmlFreeDoc(document);
    return SVGNodePtr(new SVGNode(std::string(text), box));
}

SVGNodePtr SVGNode::parseFile(const std::string& path, SVGError* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, 4, "The file " + path + " cannot be read.");
        return nullptr;
    }
    // The extra parentheses keep this from being read as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        setError(error, 4, "The file " + path + " cannot be read.");
        return nullptr;
    }
    return parse(text, error);
}

std::string repairedUtf8(std::string_view bytes) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto byte = static_cast<uint8_t>(bytes[i]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            ++i;
            continue;
        }
        std::size_t extra = 0;
        // These bounds apply to the first continuation byte only; later ones may be anything from
        // 80 to BF.
        uint32_t low = 0x80;
        uint32_t high = 0xBF;
        if (byte >= 0xC2 && byte <= 0xDF) {
            extra = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            extra = 2;
            // After E0 a byte below A0 would be an overlong form; after ED one above 9F would
            // encode a surrogate.
            low = byte == 0xE0 ? 0xA0 : 0x80;
            high = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            extra = 3;
            // After F0 a byte below 90 would be overlong; after F4 one above 8F would pass
            // U+10FFFF.
            low = byte == 0xF0 ? 0x90 : 0x80;
            high = byte == 0xF4 ? 0x8F : 0xBF;
        } else {
            // Stray continuation bytes and the bytes C0, C1 and F5 to FF cannot start a sequence,
            // so each is replaced alone.
            out += kReplacement;
            ++i;
            continue;
        }
        // The longest valid prefix of a broken sequence becomes one U+FFFD.
        std::size_t taken = 1;
        bool valid = true;
        for (std::size_t k = 1; k <= extra; ++k) {
            if (i + k >= bytes.size()) {
                valid = false;
                break;
            }
            auto next = static_cast<uint8_t>(bytes[i + k]);
            uint32_t min = k == 1 ? low : 0x80;
            uint32_t max = k == 1 ? high : 0xBF;
            if (next < min || next > max) {
                valid = false;
                break;
            }
            ++taken;
        }
        if (valid) {
            out.append(bytes.substr(i, extra + 1));
            i += extra + 1;
        } else {
            out += kReplacement;
            // Skips only the bytes that fitted, so the offending byte is examined afresh. For E2
            // 82 41, taken is 2: one U+FFFD is written and 41 is then copied as "A".
            i += taken;
        }
    }
    return out;
}

SVGNodePtr svgNodeFromData(std::string_view bytes, SVGError* error) {
    // The temporary string lives until parse() returns, and parse() copies it, so the node's
    // source is the repaired text.
    return SVGNode::parse(repairedUtf8(bytes), error);
}

} // namespace quantelo
