/*
 * Checks the lookup tables of the wire codec: the field, message and group enums with their raw
 * numbers and names, and the shared table that gives a wire id its coder. The enum tests follow
 * one pattern: rows of raw numbers probe the edges and gaps of the conversion, then a walk over
 * the listed cases takes each one to its number and back. The coder tests look at the dynamic type
 * and the address of shared objects, so they need no encoded bytes.
 */
#include "codec/wire/FieldCoders.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/MessageID.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <typeinfo>

namespace quantelo {
namespace {

// The ids run from -1 to 909 with a hole at 905 and 906. A number without a case answers nullopt,
// so a caller can tell a gap from the undefined case at -1.
TEST(FieldIDTest, FromRawAnswersCasesAndGaps) {
    const struct {
        int64_t raw;
        std::optional<FieldID> expected;
    } cases[] = {
        {-1, FieldID::undefined},
        {0, FieldID::messageType},
        {232, FieldID::template_},
        {904, FieldID::preferredInstrumentType},
        {905, std::nullopt},
        {906, std::nullopt},
        {907, FieldID::maintenanceMarginReqPercent},
        {908, FieldID::allowExerciseForItmOption},
        {909, FieldID::notSupportedIndex},
        {910, std::nullopt},
        {-2, std::nullopt},
        {65535, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldIDFromRaw(c.raw), c.expected) << c.raw;
}

TEST(FieldIDTest, AllCasesRoundTripWithUniqueNames) {
    const auto all = allFieldIDs();
    // -1 to 909 is 911 numbers; without 905 and 906 that leaves 909 cases.
    ASSERT_EQ(all.size(), 909u);
    EXPECT_EQ(all.front(), FieldID::undefined);
    EXPECT_EQ(all.back(), FieldID::notSupportedIndex);
    std::set<std::string> names;
    int64_t previous = -2;
    for (FieldID id : all) {
        EXPECT_EQ(fieldIDFromRaw(rawValue(id)), id);
        // Strictly rising numbers mean the list is sorted by raw value and holds no case twice.
        EXPECT_GT(rawValue(id), previous);
        previous = rawValue(id);
        names.insert(std::string(toString(id)));
    }
    EXPECT_EQ(names.size(), 909u);
    EXPECT_EQ(toString(FieldID::messageType), "messageType");
    // template is a C++ keyword, so the case carries an underscore that its name must not show.
    EXPECT_EQ(toString(FieldID::template_), "template");
    EXPECT_EQ(toString(FieldID::notSupportedIndex), "notSupportedIndex");
    EXPECT_EQ(rawValue(FieldID::allowExerciseForItmOption), 908);
}

// The coder table: a few named slots, and the count of every coder class, which
// catches a mis-transcribed row of the dictionary.
TEST(FieldIDCodersTest, TableHoldsTheDictionaryCoders) {
    const auto& mapping = FieldIDCoders::shared().fieldMapping();
    // Slots are indexed by wire id, 0 to 908. Ids 905 and 906 fill a slot though they have no enum
    // case, while -1 and 909 have a case but no slot, so both counts come to 909.
    ASSERT_EQ(mapping.size(), 909u);
    const struct {
        int wireID;
        const std::type_info& coder;
    } slots[] = {
        {0, typeid(ShortCoder)},        {4, typeid(PasswordCoder)},    {12, typeid(DateCoder)},
        {13, typeid(DoubleCoder)},      {33, typeid(ArrayCoder)},      {74, typeid(GroupCoder)},
        {239, typeid(SignatureCoder)},  {244, typeid(DataCoder)},      {446, typeid(LongGroupCoder)},
        {525, typeid(CompressedCoder)}, {540, typeid(FloatCoder)},     {630, typeid(IntArrayCoder)},
        {742, typeid(UShortCoder)},     {783, typeid(LongArrayCoder)}, {905, typeid(EmptyCoder)},
        {906, typeid(EmptyCoder)},      {908, typeid(BoolCoder)},
    };
    for (const auto& s : slots) {
        const IFieldCoder& coder = *mapping[static_cast<size_t>(s.wireID)];
        // typeid on a reference to a polymorphic class gives the class of the object behind it,
        // not IFieldCoder.
        EXPECT_EQ(typeid(coder), s.coder) << s.wireID;
    }

    std::map<std::string, int> counts;
    for (const IFieldCoder* coder : mapping)
        ++counts[typeid(*coder).name()];
    // The counts add up to 909, one for each slot, and the two EmptyCoder entries are ids 905 and
    // 906. Type names differ between compilers, so the expected keys are taken from name() as
    // well.
    const std::map<std::string, int> expected = {
        {typeid(DoubleCoder).name(), 254},    {typeid(Int32Coder).name(), 143},
        {typeid(BoolCoder).name(), 137},      {typeid(StringCoder).name(), 124},
        {typeid(ByteCoder).name(), 97},       {typeid(LongCoder).name(), 83},
        {typeid(DateCoder).name(), 21},       {typeid(ShortCoder).name(), 13},
        {typeid(ArrayCoder).name(), 6},       {typeid(IntArrayCoder).name(), 6},
        {typeid(StringArrayCoder).name(), 6}, {typeid(PasswordCoder).name(), 5},
        {typeid(DataCoder).name(), 3},        {typeid(FloatCoder).name(), 2},
        {typeid(LongArrayCoder).name(), 2},   {typeid(EmptyCoder).name(), 2},
        {typeid(GroupCoder).name(), 1},       {typeid(LongGroupCoder).name(), 1},
        {typeid(SignatureCoder).name(), 1},   {typeid(CompressedCoder).name(), 1},
        {typeid(UShortCoder).name(), 1},
    };
    EXPECT_EQ(counts, expected);

    // The two markers have no slot: they get an empty coder of their own.
    const IFieldCoder& undefinedCoder = FieldIDCoders::shared().coderFor(FieldID::undefined);
    const IFieldCoder& notSupportedCoder = FieldIDCoders::shared().coderFor(FieldID::notSupportedIndex);
    EXPECT_EQ(typeid(undefinedCoder), typeid(EmptyCoder));
    EXPECT_EQ(typeid(notSupportedCoder), typeid(EmptyCoder));
}

TEST(FieldIDCodersTest, SharedTableIsOneInstanceAcrossThreads) {
    const FieldIDCoders* seen[4] = {};
    std::thread threads[4];
    // Each thread writes only its own element and is joined before the comparison, so the array
    // needs no lock. i is captured by value because the loop goes on changing it.
    for (int i = 0; i < 4; ++i)
        threads[i] = std::thread([&seen, i] { seen[i] = &FieldIDCoders::shared(); });
    for (auto& t : threads)
        t.join();
    for (const FieldIDCoders* s : seen)
        EXPECT_EQ(s, &FieldIDCoders::shared());
}

TEST(MessageIDTest, FromRawAnswersCasesAndGaps) {
    const struct {
        uint16_t raw;
        std::optional<MessageID> expected;
    } cases[] = {
        {0, MessageID::none},
        {42, MessageID::logon},
        {73, MessageID::newOrder},
        {432, MessageID::compressed},
        {460, MessageID::recoveryPassword},
        {461, MessageID::changeRecoveryPassword},
        {516, MessageID::closeAccountCancelRequest},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageIDFromRaw(c.raw), c.expected) << c.raw;
    for (uint16_t absent : {4, 133, 400, 452, 491, 499, 500, 502, 504, 517, 65535})
        EXPECT_EQ(messageIDFromRaw(absent), std::nullopt) << absent;
    // The name lookup also takes numbers that no uint16_t can hold, and answers an unknown one
    // with the name that belongs to case 0.
    EXPECT_EQ(messageIDNameOrNone(-1), "none");
    EXPECT_EQ(messageIDNameOrNone(4), "none");
    EXPECT_EQ(messageIDNameOrNone(42), "logon");
}

TEST(MessageIDTest, AllCasesAndNameMap) {
    const auto all = allMessageIDs();
    ASSERT_EQ(all.size(), 179u);
    int previous = -1;
    for (MessageID id : all) {
        EXPECT_EQ(messageIDFromRaw(rawValue(id)), id);
        EXPECT_GT(rawValue(id), previous);
        previous = rawValue(id);
    }
    const auto& byName = messageIDAllTypesByName();
    EXPECT_EQ(byName.size(), 179u);
    EXPECT_EQ(byName.at("compressed"), 432);
    EXPECT_EQ(byName.at("none"), 0);
    EXPECT_EQ(byName.at("closeAccountCancelRequest"), 516);
    // Both calls must return the same map object, not an equal copy.
    EXPECT_EQ(&messageIDAllTypesByName(), &byName);
}

TEST(GroupTypeTest, FromRawAndRoundTrip) {
    const struct {
        int32_t raw;
        std::optional<GroupType> expected;
    } cases[] = {
        {-1, GroupType::none},
        {1, GroupType::order},
        {20, GroupType::session},
        {51, GroupType::initDataRequestInstrumentGroup},
        {53, GroupType::instrumentIds},
        {122, GroupType::supportedAggregations},
        {123, GroupType::notSupportedIndex},
        {0, std::nullopt},
        {52, std::nullopt},
        {124, std::nullopt},
        {-2, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(groupTypeFromRaw(c.raw), c.expected) << c.raw;

    const auto all = allGroupTypes();
    // The cases are -1, 1 to 51 and 53 to 123, which makes 1 + 51 + 71 = 123.
    ASSERT_EQ(all.size(), 123u);
    std::set<std::string> names;
    for (GroupType t : all) {
        EXPECT_EQ(groupTypeFromRaw(rawValue(t)), t);
        names.insert(std::string(toString(t)));
    }
    EXPECT_EQ(names.size(), 123u);
    EXPECT_EQ(groupTypeNameOrNone(52), "none");
    EXPECT_EQ(groupTypeNameOrNone(20), "session");
}

} // namespace
} // namespace quantelo
