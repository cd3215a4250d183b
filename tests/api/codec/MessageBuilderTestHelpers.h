#pragma once

// Checks shared by the request builder tests: golden field sequences and the
// round trip through the encoder and the stream decoder.

#include "codec/requests/MessageBuilder.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/TypedFieldAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace quantelo::buildertest {

// One expected field: its id and, unless `any`, its exact value (NaN equals NaN).
struct Expect {
    FieldID id;
    FieldValue value;
    bool any = false;
};

// A field whose value is not fixed (the current time, a fresh client order id).
inline Expect anyValue(FieldID id) { return Expect{id, std::monostate{}, true}; }

inline bool sameValue(const FieldValue& a, const FieldValue& b) {
    if (const double* x = std::get_if<double>(&a))
        if (const double* y = std::get_if<double>(&b))
            return (std::isnan(*x) && std::isnan(*y)) || *x == *y;
    return a == b;
}

inline std::string name(FieldID id) { return std::string(toString(id)); }

// The fields of the owner, in order, are exactly `expected`.
inline void expectFields(const FieldOwner& owner, const std::vector<Expect>& expected) {
    const auto& fields = owner.fields();
    std::string actualNames;
    for (const IField& field : fields)
        actualNames += name(field.id()) + " ";
    std::string expectedNames;
    for (const Expect& e : expected)
        expectedNames += name(e.id) + " ";
    ASSERT_EQ(actualNames, expectedNames);
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].any)
            continue;
        EXPECT_TRUE(sameValue(fields[i].value(), expected[i].value))
            << name(expected[i].id) << ": " << fieldtext::formatValue(fields[i].value()) << " expected "
            << fieldtext::formatValue(expected[i].value);
    }
}

// The ids of the owner's fields in order, without messageType.
inline std::vector<FieldID> fieldIDs(const FieldOwner& owner) {
    std::vector<FieldID> ids;
    for (const IField& field : owner.fields())
        if (field.id() != FieldID::messageType)
            ids.push_back(field.id());
    return ids;
}

// The groups of one type, empty when there are none.
inline std::vector<std::shared_ptr<Group>> groups(const FieldOwner& owner, GroupType type) {
    const auto* list = owner.groupsForType(type);
    return list ? *list : std::vector<std::shared_ptr<Group>>{};
}

// Number of group types with at least one group.
inline size_t groupTypeCount(const FieldOwner& owner) { return owner.groupByID().size(); }

inline void expectSameContent(const FieldOwner& a, const FieldOwner& b, const std::string& where) {
    ASSERT_EQ(a.fields().size(), b.fields().size()) << where;
    for (size_t i = 0; i < a.fields().size(); ++i) {
        EXPECT_EQ(a.fields()[i].id(), b.fields()[i].id()) << where << " field " << i;
        EXPECT_TRUE(sameValue(a.fields()[i].value(), b.fields()[i].value()))
            << where << " " << name(a.fields()[i].id()) << ": "
            << fieldtext::formatValue(a.fields()[i].value()) << " vs "
            << fieldtext::formatValue(b.fields()[i].value());
    }
    ASSERT_EQ(a.groupByID().size(), b.groupByID().size()) << where;
    for (const GroupsHolder& holder : a.groupByID()) {
        const GroupsHolder* other = b.holderForType(holder.type());
        ASSERT_NE(other, nullptr) << where << " group type " << holder.type();
        ASSERT_EQ(holder.groups().size(), other->groups().size()) << where;
        for (size_t i = 0; i < holder.groups().size(); ++i)
            expectSameContent(*holder.groups()[i], *other->groups()[i],
                              where + "/" + std::to_string(holder.type()) + "[" + std::to_string(i) + "]");
    }
}

// Encodes the request with the client's highest field id (at the protocol
// version given), decodes the frame and expects the same fields and groups back.
inline void expectRoundTrip(const Message& request,
                            const ProtocolVersionSource& version = startingProtocolVersion()) {
    Bytes frame;
    ASSERT_NO_THROW(frame = request.encode(MessageBuilder::kMaxFieldIndex, version))
        << request.fullDescription();
    MessageDecoder decoder;
    auto result = decoder.decode(frame);
    ASSERT_FALSE(result.error.has_value()) << request.fullDescription();
    ASSERT_EQ(result.messages.size(), 1u);
    const Message& decoded = *result.messages.front();
    EXPECT_EQ(decoded.type(), request._type());
    expectSameContent(request, decoded, "message " + std::to_string(request._type()));
}

} // namespace quantelo::buildertest
