// A request identifier is its request id: the sequence ids travel with it but
// never tell two identifiers apart.

#include "session/connection/RequestIdentifier.h"

#include "cache/InstrumentListRequestParams.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace quantelo {
namespace {

TEST(RequestIdentifierTest, EqualityAndHashFollowTheRequestIdAlone) {
    const RequestIdentifier first(7, {1, 2});
    struct Case {
        const char* name;
        RequestIdentifier other;
        bool same;
    };
    const Case cases[] = {
        {"same ids", RequestIdentifier(7, {1, 2}), true},
        {"other sequence ids", RequestIdentifier(7, {3}), true},
        {"no sequence ids", RequestIdentifier(7, {}), true},
        {"other request id", RequestIdentifier(8, {1, 2}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(first == c.other, c.same);
        if (c.same) {
            EXPECT_EQ(std::hash<RequestIdentifier>()(first), std::hash<RequestIdentifier>()(c.other));
        }
    }
    // In a set the first identifier of a request id stays, with its own sequence ids.
    std::unordered_set<RequestIdentifier> requests{first};
    EXPECT_FALSE(requests.insert(RequestIdentifier(7, {9})).second);
    EXPECT_EQ(requests.begin()->sequenceIds, (std::set<std::int64_t>{1, 2}));
    EXPECT_TRUE(requests.insert(RequestIdentifier(8, {})).second);
}

TEST(RequestIdentifierTest, AnInstrumentListRequestCarriesOne) {
    InstrumentListRequestParams params;
    params.requestIdentifier = RequestIdentifier(41, {5});
    EXPECT_EQ(params.requestIdentifier->requestId, 41);
    EXPECT_EQ(params.requestIdentifier->sequenceIds, (std::set<std::int64_t>{5}));
}

} // namespace
} // namespace quantelo
