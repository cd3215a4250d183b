#include "theme/branding/PropertyList.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <charconv>

namespace quantelo {

namespace {

constexpr int kPlistMaxDepth = 64;

class PlistReader {
public:
    explicit PlistReader(std::string_view bytes)
        : xml_(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))) {}

    PlistParseResult read() {
        PlistParseResult result;
        if (!nextElement() || xml_.name() != u"plist") {
            result.error = failure("no <plist> root element");
            return result;
        }
        if (!nextElement()) {
            result.error = failure("an empty <plist>");
            return result;
        }
        auto value = readValue(1);
        if (!value) {
            result.error = error_;
            return result;
        }
        if (nextElement()) {
            result.error = failure("more than one value in <plist>");
            return result;
        }
        if (xml_.hasError()) {
            result.error = failure("");
            return result;
        }
        result.root = std::move(value);
        return result;
    }

private:
    // Moves to the next start element inside the current one; false at its end
    // or on an error. Text between elements must be white space.
    bool nextElement() {
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::StartElement: return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid: return false;
            case QXmlStreamReader::Characters:
                if (!xml_.isWhitespace()) {
                    xml_.raiseError(QStringLiteral("text outside a value"));
                    return false;
                }
                break;
            default: break;
            }
        }
        return false;
    }

    std::string failure(std::string_view what) {
        if (xml_.hasError()) {
            return "line " + std::to_string(xml_.lineNumber()) + ": " + xml_.errorString().toStdString();
        }
        return std::string(what);
    }

    std::optional<PlistValue> fail(std::string_view what) {
        if (error_.empty()) {
            error_ = failure(what);
        }
        return std::nullopt;
    }

    std::optional<std::string> elementText() {
        const QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError()) {
            return std::nullopt;
        }
        return text.toStdString();
    }

    std::optional<PlistValue> readValue(int depth) {
        if (depth > kPlistMaxDepth) {
            return fail("values nested too deep");
        }
        const QString name = xml_.name().toString();
        if (name == u"dict") {
            return readDictionary(depth);
        }
        if (name == u"array") {
            PlistArray items;
            while (nextElement()) {
                auto item = readValue(depth + 1);
                if (!item) {
                    return std::nullopt;
                }
                items.push_back(std::move(*item));
            }
            if (xml_.hasError()) {
                return fail("");
            }
            return PlistValue{std::move(items)};
        }
        if (name == u"true" || name == u"false") {
            const bool flag = name == u"true";
            if (nextElement() || xml_.hasError()) {
                return fail("<true/> or <false/> with content");
            }
            return PlistValue{flag};
        }
        auto text = elementText();
        if (!text) {
            return fail("");
        }
        if (name == u"string") {
            return PlistValue{std::move(*text)};
        }
        if (name == u"integer") {
            std::int64_t number = 0;
            std::string_view digits = *text;
            if (!digits.empty() && digits.front() == '+') {
                digits.remove_prefix(1);
            }
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
                return fail("an <integer> that is no integer: " + *text);
            }
            return PlistValue{number};
        }
        if (name == u"real") {
            double number = 0;
            const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), number);
            if (text->empty() || ec != std::errc() || end != text->data() + text->size()) {
                return fail("a <real> that is no number: " + *text);
            }
            return PlistValue{number};
        }
        if (name == u"data") {
            QByteArray encoded = QByteArray::fromStdString(*text);
            encoded.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
            const auto decoded =
                QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) {
                return fail("a <data> that is no base64");
            }
            return PlistValue{PlistData{decoded.decoded.toStdString()}};
        }
        if (name == u"date") {
            return PlistValue{PlistDate{std::move(*text)}};
        }
        return fail("an unknown element <" + name.toStdString() + ">");
    }

    std::optional<PlistValue> readDictionary(int depth) {
        PlistDictionary dictionary;
        while (nextElement()) {
            if (xml_.name() != u"key") {
                return fail("a <dict> value without its <key>");
            }
            auto key = elementText();
            if (!key) {
                return fail("");
            }
            if (!nextElement()) {
                return fail("a <key> without its value");
            }
            auto value = readValue(depth + 1);
            if (!value) {
                return std::nullopt;
            }
            bool replaced = false;
            for (auto& entry : dictionary.entries) {
                if (entry.first == *key) {
                    entry.second = std::move(*value);
                    replaced = true;
                    break;
                }
            }
            if (!replaced) {
                dictionary.entries.emplace_back(std::move(*key), std::move(*value));
            }
        }
        if (xml_.hasError()) {
            return fail("");
        }
        return PlistValue{std::move(dictionary)};
    }

    QXmlStreamReader xml_;
    std::string error_;
};

} // namespace

PlistDictionary::PlistDictionary() = default;
PlistDictionary::PlistDictionary(std::vector<std::pair<std::string, PlistValue>> entries)
    : entries(std::move(entries)) {}
PlistDictionary::PlistDictionary(const PlistDictionary& other) = default;
PlistDictionary::PlistDictionary(PlistDictionary&& other) noexcept = default;
PlistDictionary& PlistDictionary::operator=(const PlistDictionary& other) = default;
PlistDictionary& PlistDictionary::operator=(PlistDictionary&& other) noexcept = default;
PlistDictionary::~PlistDictionary() = default;

const PlistValue* PlistDictionary::find(std::string_view key) const {
    for (const auto& entry : entries) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

PlistParseResult parseXmlPropertyList(std::string_view bytes) {
    if (bytes.starts_with("bplist")) {
        return {std::nullopt, "a binary property list"};
    }
    return PlistReader(bytes).read();
}

} // namespace quantelo
