#include "decoders/information/ReportMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"

#include <string_view>

namespace quantelo {

using namespace decoding;

namespace {

// The non-empty pieces of `text` between the separators.
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::optional<std::map<std::string, std::string>> parameterValues(const FieldOwner& element) {
    const auto* text = element.getIf<std::string>(FieldID::params);
    if (!text || text->empty())
        return std::nullopt;
    std::map<std::string, std::string> values;
    for (std::string_view piece : nonEmptyPieces(*text, ',')) {
        const auto parts = nonEmptyPieces(piece, ':');
        if (parts.size() == 2)
            values.insert_or_assign(std::string(parts[0]), std::string(parts[1]));
    }
    return values;
}

ReportParamGroup decodeParameter(const FieldOwner& element) {
    ReportParamGroup parameter;
    parameter.name = readOr<std::string>(element, FieldID::name, {});
    parameter.type = readOr<std::int8_t>(element, FieldID::type, 0);
    parameter.params = parameterValues(element);
    return parameter;
}

} // namespace

std::shared_ptr<ReportMessage> ReportMessageDecoder::decode(const Message& message) {
    auto report = std::make_shared<ReportMessage>();
    report->name = readOr<std::string>(message, FieldID::name, {});
    report->reportID = readOr<std::int64_t>(message, FieldID::id, 0);
    report->type = readOr<std::int8_t>(message, FieldID::type, 0);
    report->groups = decodeGroups(message, GroupType::reportParam, decodeParameter);
    return report;
}

std::shared_ptr<ReportTableMessage> ReportTableMessageDecoder::decode(const Message& message) {
    auto table = std::make_shared<ReportTableMessage>();
    table->requestID = readOr<std::int32_t>(message, FieldID::requestId, 0);
    table->isLatestPart = readOr<bool>(message, FieldID::responceEnd, false);
    for (const auto& report : groupElements(message, GroupType::reportGroup)) {
        for (const auto& header : groupElements(*report, GroupType::reportHeaderGroup)) {
            for (const auto& column : groupElements(*header, GroupType::reportColumnGroup)) {
                if (const auto* name = column->getIf<std::string>(FieldID::name))
                    table->headerRow.push_back(*name);
            }
        }
        for (const auto& line : groupElements(*report, GroupType::reportLineGroup)) {
            if (const auto* cells = line->getIf<std::vector<std::string>>(FieldID::content))
                table->tmpContentRows.push_back(*cells);
        }
    }
    return table;
}

} // namespace quantelo
