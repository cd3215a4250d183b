#include "services/TradingCentralParsers.h"

#include <libxml/parser.h>

#include <charconv>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace quantelo {

namespace {

using Attributes = std::map<std::string, std::string>;

// The state the element rules share: the item being filled, the text since
// the last element start or end, the attributes of the last started element
// and the error.
template <typename Item>
struct TCReplyState {
    std::vector<std::shared_ptr<Item>> result;
    std::shared_ptr<Item> current;
    std::optional<std::string> text;
    std::optional<Attributes> attributes;
    std::shared_ptr<TradingCentralError> error;

    bool attributeIs(const char* name, std::string_view value) const {
        if (!attributes) {
            return false;
        }
        const auto found = attributes->find(name);
        return found != attributes->end() && found->second == value;
    }
    std::optional<std::string> attribute(const char* name) const {
        if (!attributes) {
            return std::nullopt;
        }
        const auto found = attributes->find(name);
        return found == attributes->end() ? std::nullopt : std::optional<std::string>(found->second);
    }
};

// A decimal Int64 with an optional sign, digits only.
std::optional<std::int64_t> tcInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string tcTrimmed(const std::string& text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && blank(text[start])) {
        ++start;
    }
    while (end > start && blank(text[end - 1])) {
        --end;
    }
    return text.substr(start, end - start);
}

template <typename Item>
bool commonEnd(TCReplyState<Item>& state, std::string_view name) {
    if (name == "analysis") {
        if (state.current) {
            state.result.push_back(state.current);
        }
        return true;
    }
    if (name == "date" || name == "hour") {
        if (state.current) {
            (name == "date" ? state.current->date : state.current->hour) = state.text;
            state.current->updateFullDate();
        }
        return true;
    }
    if (name == "error_code" || name == "error_message") {
        if (state.error) {
            (name == "error_code" ? state.error->errorCode : state.error->errorMessage) = state.text;
        }
        return true;
    }
    return false;
}

void technicalEnd(TCReplyState<TCTechnicalAnalysis>& state, std::string_view name) {
    if (commonEnd(state, name)) {
        return;
    }
    TCTechnicalAnalysis* const item = state.current.get();
    const auto set = [&](std::optional<std::string> TCTechnicalAnalysis::*field) {
        if (item) {
            item->*field = state.text;
        }
    };
    if (name == "term") {
        if (item) {
            item->term = state.text ? tradingCentralTermFromReply(*state.text) : std::nullopt;
        }
    } else if (name == "last") {
        set(&TCTechnicalAnalysis::last);
    } else if (name == "expectedmove1_percent") {
        set(&TCTechnicalAnalysis::expectedMove1);
    } else if (name == "expectedmove2_percent") {
        set(&TCTechnicalAnalysis::expectedMove2);
    } else if (name == "pivot") {
        set(&TCTechnicalAnalysis::pivot);
    } else if (name == "resistance1") {
        set(&TCTechnicalAnalysis::resistance1);
    } else if (name == "resistance2") {
        set(&TCTechnicalAnalysis::resistance2);
    } else if (name == "resistance3") {
        set(&TCTechnicalAnalysis::resistance3);
    } else if (name == "support1") {
        set(&TCTechnicalAnalysis::support1);
    } else if (name == "support2") {
        set(&TCTechnicalAnalysis::support2);
    } else if (name == "support3") {
        set(&TCTechnicalAnalysis::support3);
    } else if (name == "title") {
        set(&TCTechnicalAnalysis::title);
    } else if (name == "media") {
        if (state.attributeIs("type", "IMAGE")) {
            set(&TCTechnicalAnalysis::image);
        }
    } else if (name == "paragraph" && state.text) {
        const std::string paragraph = tcTrimmed(*state.text);
        const struct {
            std::string_view prefix;
            std::optional<std::string> TCTechnicalAnalysis::*field;
        } rules[] = {{"Our preference: ", &TCTechnicalAnalysis::ourPreference},
                     {"Alternative scenario: ", &TCTechnicalAnalysis::alternativeScenario},
                     {"Comment: ", &TCTechnicalAnalysis::comment}};
        for (const auto& rule : rules) {
            if (item && std::string_view(paragraph).substr(0, rule.prefix.size()) == rule.prefix) {
                item->*rule.field = paragraph.substr(rule.prefix.size());
            }
        }
    }
}

void alertEnd(TCReplyState<TCAlert>& state, std::string_view name) {
    if (commonEnd(state, name)) {
        return;
    }
    if (name == "period_unit_count") {
        if (state.current) {
            state.current->periodUnitCount = state.text;
        }
        return;
    }
    if (name == "period_unit") {
        if (state.current) {
            state.current->periodUnit = state.text;
        }
        return;
    }
    std::optional<TCAlertIndicatorType> kind;
    if (name == "trend") {
        kind = TCAlertIndicatorType::trend;
    } else if (name == "volatility") {
        kind = TCAlertIndicatorType::volatility;
    } else if (name == "momentum") {
        kind = TCAlertIndicatorType::momentum;
    } else if (name == "strength") {
        kind = TCAlertIndicatorType::strength;
    }
    if (!kind || !state.text || !state.attributes || state.attributes->empty()) {
        return;
    }
    const auto indicatorName = state.attribute("type");
    if (!indicatorName || state.text->empty()) {
        return;
    }
    const auto direction = tcInteger(*state.text);
    if (!direction || *direction == 0 || !state.current) {
        return;
    }
    state.current->indicators.push_back(TAAlertIndiator{*kind, *indicatorName, *direction});
}

void candlestickEnd(TCReplyState<TCCandlestick>& state, std::string_view name) {
    if (commonEnd(state, name)) {
        return;
    }
    TCCandlestick* const item = state.current.get();
    if (!item) {
        return;
    }
    if (name == "title") {
        item->title = state.text;
    } else if (name == "candlestick") {
        item->name = state.text;
    } else if (name == "last") {
        item->lastPrice = state.text;
    } else if (name == "invalidation") {
        item->invalidationPrice = state.text;
    } else if (name == "watch" && state.attributeIs("type", "opinion") && state.text) {
        item->trend = tcInteger(*state.text);
    }
}

template <typename Item>
struct TCReplyReader {
    TCReplyState<Item> state;
    std::string_view opening;
    TradingCentralType errorType;
    void (*end)(TCReplyState<Item>&, std::string_view);

    static TCReplyReader& of(void* context) { return *static_cast<TCReplyReader*>(context); }

    static void onStart(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int,
                        const xmlChar**, int count, int, const xmlChar** values) {
        auto& reader = of(context);
        auto& state = reader.state;
        state.text.reset();
        Attributes attributes;
        for (int i = 0; i < count; ++i) {
            const xmlChar* const* attribute = values + 5 * i;
            const char* const begin = reinterpret_cast<const char*>(attribute[3]);
            const char* const end = reinterpret_cast<const char*>(attribute[4]);
            attributes[reinterpret_cast<const char*>(attribute[0])] = std::string(begin, end);
        }
        const std::string_view name = reinterpret_cast<const char*>(localName);
        state.attributes = std::move(attributes);
        if (name == "analysis") {
            state.current = state.attributeIs("type", reader.opening) ? std::make_shared<Item>() : nullptr;
        } else if (name == "errors") {
            state.error = std::make_shared<TradingCentralError>(reader.errorType);
        }
    }

    static void onEnd(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*) {
        auto& reader = of(context);
        reader.end(reader.state, reinterpret_cast<const char*>(localName));
        reader.state.text.reset();
        reader.state.attributes.reset();
    }

    static void onCharacters(void* context, const xmlChar* characters, int length) {
        auto& text = of(context).state.text;
        const std::string_view piece(reinterpret_cast<const char*>(characters),
                                     static_cast<std::size_t>(length));
        if (text) {
            text->append(piece);
        } else {
            text = std::string(piece);
        }
    }

    static void onError(void*, xmlErrorPtr error) {
        if (!error || !error->message) {
            return;
        }
        std::string line(error->message);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        std::printf("Trading Central reply: %s\n", line.c_str());
    }

    TCParseResult<Item> run(std::string_view body) {
        xmlSAXHandler handler{};
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElementNs = &onStart;
        handler.endElementNs = &onEnd;
        handler.characters = &onCharacters;
        handler.cdataBlock = &onCharacters;
        handler.serror = &onError;
        if (body.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            return {};
        }
        xmlParserCtxtPtr parser = xmlCreatePushParserCtxt(&handler, this, nullptr, 0, nullptr);
        if (!parser) {
            return {};
        }
        // No network, no entity expansion: the reply is read as it stands.
        xmlCtxtUseOptions(parser, XML_PARSE_NONET);
        xmlParseChunk(parser, body.data(), static_cast<int>(body.size()), 1);
        xmlFreeParserCtxt(parser);
        return {std::move(state.result), std::move(state.error)};
    }
};

} // namespace

TCParseResult<TCTechnicalAnalysis> TCTechnicalAnalysisParser::parse(std::string_view body) {
    TCReplyReader<TCTechnicalAnalysis> reader{{}, "TA", TradingCentralType::technicalAnalysis, &technicalEnd};
    return reader.run(body);
}

TCParseResult<TCAlert> TCAlertsParser::parse(std::string_view body) {
    TCReplyReader<TCAlert> reader{{}, "ALERT", TradingCentralType::alerts, &alertEnd};
    return reader.run(body);
}

TCParseResult<TCCandlestick> TCCandlestickParser::parse(std::string_view body) {
    TCReplyReader<TCCandlestick> reader{{}, "CANDLESTICK", TradingCentralType::candlestick, &candlestickEnd};
    return reader.run(body);
}

} // namespace quantelo
