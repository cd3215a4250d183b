/*
 * Turns HTML into readable plain text and strips single tags from markup. For the text, libxml2
 * builds a tree from the bytes, walk visits it in document order, and a TextBuilder gathers the
 * characters while it collapses white space and places line breaks. removingHTMLTag does not
 * parse: it deletes the matches of an ICU regular expression and leaves the rest of the markup as
 * it was.
 */
#include "foundation/text/HtmlText.h"
#include "foundation/text/IcuText.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace quantelo {

namespace {

bool nameIs(const xmlNode* node, const char* name) {
    return node->name && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

bool isSkipped(const xmlNode* node) {
    return nameIs(node, "script") || nameIs(node, "style") || nameIs(node, "head") || nameIs(node, "title");
}

bool isBlock(const xmlNode* node) {
    static const char* const blocks[] = {"p",      "div",     "h1", "h2",  "h3",      "h4",      "h5",
                                         "h6",     "li",      "ul", "ol",  "tr",      "table",   "blockquote",
                                         "pre",    "dl",      "dt", "dd",  "section", "article", "header",
                                         "footer", "address", "hr", "form"};
    for (const char* name : blocks)
        if (nameIs(node, name))
            return true;
    return false;
}

// Collects the output of walk. A run of white space is only remembered in pendingSpace_ and
// written as one space when a visible character follows on the same line. A run may therefore span
// two text nodes and still give one space, and no collapsed space begins or ends a line.
class TextBuilder {
public:
    void text(std::string_view chars, bool preformatted) {
        // pendingSpace_ can stay untouched here: pre is a block, and endBlock clears the flag
        // before its content arrives.
        if (preformatted) {
            out_.append(chars);
            return;
        }
        for (char c : chars) {
            const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
            if (space) {
                pendingSpace_ = true;
                continue;
            }
            if (pendingSpace_ && !out_.empty() && out_.back() != '\n')
                out_.push_back(' ');
            pendingSpace_ = false;
            out_.push_back(c);
        }
    }

    // Adds a break even at a line start, so two br elements in a row leave an empty line; endBlock
    // adds none there.
    void lineBreak() {
        pendingSpace_ = false;
        out_.push_back('\n');
    }

    // Ends the current line unless the text already stands at a line start.
    void endBlock() {
        pendingSpace_ = false;
        if (!out_.empty() && out_.back() != '\n')
            out_.push_back('\n');
    }

    std::string take() { return std::move(out_); }

private:
    std::string out_;
    bool pendingSpace_ = false;
};

// Handles node and its following siblings and recurses into children. A `break` leaves only the
// switch, so after a skipped subtree the loop goes on with the next sibling. Comments and other
// node types add nothing.
void walk(const xmlNode* node, TextBuilder& out, bool preformatted) {
    for (; node; node = node->next) {
        switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (node->content)
                out.text(reinterpret_cast<const char*>(node->content), preformatted);
            break;
        case XML_ELEMENT_NODE: {
            if (isSkipped(node))
                break;
            if (nameIs(node, "br")) {
                out.lineBreak();
                break;
            }
            const bool block = isBlock(node);
            // The start of a block also ends the line before it, so loose text ahead of a
            // paragraph gets its own line.
            if (block)
                out.endBlock();
            walk(node->children, out, preformatted || nameIs(node, "pre"));
            if (block)
                out.endBlock();
            break;
        }
        default: break;
        }
    }
}

} // namespace

std::optional<std::string> htmlAttributedString(const Bytes& html) {
    static std::once_flag init;
    std::call_once(init, [] { xmlInitParser(); });

    // Leaves room for the 6 characters of the body tag added below, so the size still fits the int
    // that libxml2 takes.
    if (html.size() > static_cast<size_t>(INT_MAX) - 16) {
        std::printf("error: %s\n", "the HTML document is too large");
        return std::nullopt;
    }
    if (html.empty()) {
        std::printf("error: %s\n", "empty HTML document");
        return std::nullopt;
    }
    // Text before any element would otherwise get an implied paragraph (and
    // with it a line break) from the parser; a browser puts it into the body.
    std::string source = "<body>";
    source.append(html.begin(), html.end());
    htmlDocPtr doc =
        htmlReadMemory(source.data(), static_cast<int>(source.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    if (!doc) {
        std::printf("error: %s\n", "the HTML document could not be read");
        return std::nullopt;
    }
    TextBuilder out;
    // Without a root element walk gets null, and the result is an empty text rather than none.
    walk(xmlDocGetRootElement(doc) ? doc->children : nullptr, out, false);
    xmlFreeDoc(doc);
    return out.take();
}

std::string htmlPlainText(const Bytes& html) { return htmlAttributedString(html).value_or(std::string()); }

// ---- Tags ----

namespace {

using icutext::compile;
using icutext::toUnicode;
using icutext::toUtf8;

} // namespace

// For the name b, both the opening and the closing tag go and the content between them stays; a br
// tag is kept because no word boundary follows its b. If the pattern does not compile or ICU
// reports a failure, the text comes back unchanged.
std::string removingHTMLTag(std::string_view tagName, std::string_view text) {
    icu::UnicodeString pattern("(?i)</?");
    pattern += toUnicode(tagName);
    pattern += icu::UnicodeString("\\b[^<]*>");
    auto compiled = compile(pattern);
    if (!compiled)
        return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString subject = toUnicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
    if (U_FAILURE(status))
        return std::string(text);
    const icu::UnicodeString result = matcher->replaceAll(icu::UnicodeString(), status);
    if (U_FAILURE(status))
        return std::string(text);
    return toUtf8(result);
}

std::string htmlToPlainText(std::string_view html) { return htmlPlainText(Bytes(html.begin(), html.end())); }

} // namespace quantelo
