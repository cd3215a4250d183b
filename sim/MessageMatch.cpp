/*
 * Tests a message against an optional type and a list of wanted fields, all of which must hold,
 * and builds the patterns in common use, the narrower ones from the broader.
 */
#include "sim/MessageMatch.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "sim/PlatformConstants.h"

namespace quantelo::sim {

bool MessageMatch::matches(const Message& message) const {
    if (type && message.type() != *type)
        return false;
    for (const IField& wanted : fields) {
        // A missing field fails like a differing one. With neither type nor fields set, the loop
        // has nothing to reject and every message matches.
        const IField* present = message.fieldByID(wanted.id());
        if (!present || present->value() != wanted.value())
            return false;
    }
    return true;
}

MessageMatch MessageMatch::ofType(MessageID type) {
    MessageMatch match;
    match.type = static_cast<int16_t>(rawValue(type));
    return match;
}

MessageMatch MessageMatch::named(MessageID type, std::string name) {
    MessageMatch match = ofType(type);
    match.fields.push_back(Field(FieldID::name, std::move(name)));
    return match;
}

MessageMatch MessageMatch::transferFinished() {
    return named(MessageID::property, kTransferFinishedProperty);
}

} // namespace quantelo::sim
