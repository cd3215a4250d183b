/*
 * Turns the bytes of a string table into a key-to-text map. read loads the whole file and passes
 * it to parse, which picks the encoding from the byte-order mark, converts UTF-16 to UTF-8 and
 * runs a Parser over the result. The Parser keeps one position that its methods move forward, and
 * a syntax error at any depth travels up as an empty optional, so a table is delivered whole or
 * not at all.
 */
#include "foundation/locale/StringsFile.h"

#include "foundation/text/HexEscapes.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace quantelo {

namespace {

// Encodes one code point in one to four bytes: the first byte carries the length and the top bits,
// the others six bits each. U+00E9 gives C3 A9. Surrogates are not checked here, so both callers
// join or reject them first.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-16 bytes (after the byte-order mark) to UTF-8. No value on an odd length or
// an unpaired surrogate.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    // Testing for an even length first lets unitAt read byte i + 1 without a bounds check of its
    // own.
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(bytes.size());
    auto unitAt = [&](size_t i) {
        auto b0 = static_cast<uint8_t>(bytes[i]);
        auto b1 = static_cast<uint8_t>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
    };
    for (size_t i = 0; i < bytes.size(); i += 2) {
        char16_t u = unitAt(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // The low half of a pair takes bytes i + 2 and i + 3, so both must exist.
            if (i + 3 >= bytes.size()) {
                return std::nullopt;
            }
            char16_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) {
                return std::nullopt;
            }
            // Each half of the pair gives ten bits above 0x10000. D83D DE00 becomes 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return std::nullopt;
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

bool isPlainTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '$' || c == '/' || c == ':' || c == '-';
}

// Recursive-descent reader over a view. The text must outlive the parser, while the tokens are
// copied into strings, so the finished table doesn't depend on the text.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    // Reads one entry per turn, skipping blanks and comments between all its tokens. The end of
    // the text is accepted only before a key; anywhere later the entry is incomplete and the table
    // is refused. An empty text gives an empty table.
    std::optional<StringsTable> run() {
        StringsTable table;
        while (true) {
            if (!skipBlanksAndComments()) {
                return std::nullopt;
            }
            if (pos_ >= s_.size()) {
                return table;
            }
            auto key = token();
            if (!key || !skipBlanksAndComments() || pos_ >= s_.size()) {
                return std::nullopt;
            }
            if (s_[pos_] == ';') {
                ++pos_;
                // The key is copied twice and not moved, since it serves as key and as text.
                table.insert_or_assign(*key, *key);
                continue;
            }
            if (s_[pos_] != '=') {
                return std::nullopt;
            }
            ++pos_;
            if (!skipBlanksAndComments()) {
                return std::nullopt;
            }
            auto value = token();
            if (!value || !skipBlanksAndComments() || pos_ >= s_.size() || s_[pos_] != ';') {
                return std::nullopt;
            }
            ++pos_;
            table.insert_or_assign(std::move(*key), std::move(*value));
        }
    }

private:
    // False on an unterminated block comment.
    bool skipBlanksAndComments() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (s_.compare(pos_, 2, "/*") == 0) {
                auto end = s_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) {
                    return false;
                }
                pos_ = end + 2;
            } else if (s_.compare(pos_, 2, "//") == 0) {
                auto end = s_.find('\n', pos_);
                // A line comment on the last line needs no line break; the position then goes to
                // the end of the text.
                pos_ = end == std::string_view::npos ? s_.size() : end + 1;
            } else {
                break;
            }
        }
        return true;
    }

    std::optional<std::string> token() {
        if (pos_ >= s_.size()) {
            return std::nullopt;
        }
        if (s_[pos_] == '"') {
            return quoted();
        }
        size_t start = pos_;
        // Slashes count as token characters, so a comment is recognized only between tokens: in
        // a//b the slashes belong to the token.
        while (pos_ < s_.size() && isPlainTokenChar(s_[pos_])) {
            ++pos_;
        }
        // No progress means a character that can start no token, such as '=' in place of a key.
        if (pos_ == start) {
            return std::nullopt;
        }
        return std::string(s_.substr(start, pos_ - start));
    }

    // Reads a fixed number of hex digits as one UTF-16 unit. The position moves only after all of
    // them proved valid; four digits at most fill the 16 bits.
    std::optional<char16_t> hexUnit(size_t digits) {
        if (pos_ + digits > s_.size()) {
            return std::nullopt;
        }
        unsigned v = 0;
        for (size_t i = 0; i < digits; ++i) {
            int h = hexDigitValue(s_[pos_ + i]);
            if (h < 0) {
                return std::nullopt;
            }
            v = v * 16 + static_cast<unsigned>(h);
        }
        pos_ += digits;
        return static_cast<char16_t>(v);
    }

    // Expects the position on the opening quote and leaves it just after the closing one. Line
    // breaks inside the quotes are kept as text.
    std::optional<std::string> quoted() {
        ++pos_; // opening quote
        std::string out;
        while (pos_ < s_.size()) {
            // The plain run up to the next quote or escape, in one append
            // (a scan of its own: find_first_of looks each byte up in the set).
            std::size_t runEnd = pos_;
            while (runEnd < s_.size() && s_[runEnd] != '"' && s_[runEnd] != '\\') {
                ++runEnd;
            }
            out.append(s_.data() + pos_, runEnd - pos_);
            pos_ = runEnd;
            if (pos_ >= s_.size()) {
                break;
            }
            char c = s_[pos_++];
            if (c == '"') {
                return out;
            }
            // A backslash as the last character has nothing to escape, and the text cannot be
            // closed any more.
            if (pos_ >= s_.size()) {
                return std::nullopt;
            }
            char e = s_[pos_++];
            switch (e) {
            case 'n': out.push_back('\n'); break;
            case 't': out.push_back('\t'); break;
            case 'r': out.push_back('\r'); break;
            case '0': out.push_back('\0'); break;
            case 'a': out.push_back('\a'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'v': out.push_back('\v'); break;
            case 'u':
            case 'U': {
                auto unit = hexUnit(4);
                if (!unit) {
                    return std::nullopt;
                }
                char32_t cp = *unit;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    // A high surrogate must be followed by an escaped low one.
                    if (pos_ + 2 > s_.size() || s_[pos_] != '\\' ||
                        (s_[pos_ + 1] != 'u' && s_[pos_ + 1] != 'U')) {
                        return std::nullopt;
                    }
                    pos_ += 2;
                    auto low = hexUnit(4);
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                        return std::nullopt;
                    }
                    // Same joining as for UTF-16 files, so a pair written as two escapes ends up
                    // as one four-byte UTF-8 character and not as two broken ones.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (char32_t(*low) - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return std::nullopt;
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                // \" \\ \' and any other escaped character stand for themselves.
                out.push_back(e);
                break;
            }
        }
        return std::nullopt; // unterminated
    }

    std::string_view s_;
    size_t pos_ = 0;
};

} // namespace

namespace StringsFile {

// The mark FF FE means little-endian UTF-16 and FE FF big-endian; the mark is cut off before
// parsing because no token may begin with it. Bytes without a mark go to the parser unchanged, as
// UTF-8.
std::optional<StringsTable> parse(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
        static_cast<uint8_t>(bytes[1]) == 0xFE) {
        auto text = utf16ToUtf8(bytes.substr(2), false);
        return text ? Parser(*text).run() : std::nullopt;
    }
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE &&
        static_cast<uint8_t>(bytes[1]) == 0xFF) {
        auto text = utf16ToUtf8(bytes.substr(2), true);
        return text ? Parser(*text).run() : std::nullopt;
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    return Parser(bytes).run();
}

std::optional<StringsTable> read(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are: a line-end translation would shift the byte pairs
    // of a UTF-16 file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // In one read: the tables are read at every start.
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0, std::ios::beg);
        in.read(bytes.data(), size);
        // Cuts the buffer to what was really read, so that no zero bytes of the resize reach the
        // parser when fewer bytes arrive.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return parse(bytes);
}

} // namespace StringsFile

} // namespace quantelo
