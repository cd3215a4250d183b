#include "codec/wire/FieldID.h"

#include "codec/wire/FieldIDTableData.h"

#include <array>

namespace quantelo {

namespace {

// Declaration position of a raw value, or -1. Positions 0 ... 905 hold the raw
// values -1 ... 904; the last three hold 907, 908 and 909.
constexpr int fieldPositionOfRaw(int64_t raw) noexcept {
    if (raw >= -1 && raw <= 904)
        return static_cast<int>(raw + 1);
    if (raw >= 907 && raw <= 909)
        return static_cast<int>(raw - 1);
    return -1;
}

constexpr int64_t fieldRawOfPosition(int position) noexcept {
    return position <= 905 ? position - 1 : position + 1;
}

const std::array<FieldID, kFieldIDCaseCount>& caseList() noexcept {
    static const std::array<FieldID, kFieldIDCaseCount> cases = [] {
        std::array<FieldID, kFieldIDCaseCount> list{};
        for (int k = 0; k < kFieldIDCaseCount; ++k)
            list[static_cast<size_t>(k)] = static_cast<FieldID>(fieldRawOfPosition(k));
        return list;
    }();
    return cases;
}

} // namespace

static_assert(fieldtable::kCaseCount == kFieldIDCaseCount);
static_assert(rawValue(FieldID::preferredInstrumentType) == 904);
static_assert(rawValue(FieldID::maintenanceMarginReqPercent) == 907);
static_assert(rawValue(FieldID::notSupportedIndex) == 909);

std::string_view toString(FieldID id) noexcept {
    const int position = fieldPositionOfRaw(rawValue(id));
    return position < 0 ? std::string_view("undefined") : std::string_view(fieldtable::kCaseNames[position]);
}

std::span<const FieldID> allFieldIDs() noexcept { return caseList(); }

bool isSecretTextField(FieldID id) noexcept {
    // These travel as plain text but are as secret as the password coder's
    // fields: the phone password, the one-time verification token, the device's
    // push token and the broker's branding key.
    switch (id) {
    case FieldID::phonePwd:
    case FieldID::tokenId:
    case FieldID::pushNotificationToken:
    case FieldID::brandingKey: return true;
    default: return false;
    }
}

bool isSecretField(FieldID id) noexcept {
    const int64_t raw = rawValue(id);
    if (raw >= 0 && raw < fieldtable::kCoderCount && isTransmittedFieldID(raw) &&
        fieldtable::kCoderByWireID[raw] == CoderKind::password)
        return true;
    return isSecretTextField(id);
}

} // namespace quantelo
