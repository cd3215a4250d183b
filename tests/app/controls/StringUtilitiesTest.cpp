#include "controls/views/StringUtilities.h"
#include "controls/views/Sizes.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(StringUtilitiesTest, CapitalizingFirstLetter) {
    struct Case {
        QString text;
        QString expected;
    };
    for (const Case& c : {Case{"price", "Price"}, Case{"", ""}, Case{"1st", "1st"},
                          Case{"élan vital", "Élan vital"}, Case{"Price", "Price"}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(capitalizingFirstLetter(c.text), c.expected);
    }
}

TEST(StringUtilitiesTest, UrlEncodedIfNeeded) {
    struct Case {
        QString text;
        QString expected;
    };
    for (const Case& c :
         {Case{"https://example.com/news?id=7&lang=en", "https://example.com/news?id=7&lang=en"},
          Case{"market news today", "market%20news%20today"},
          Case{"https://example.com/a b", "https://example.com/a%20b"}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(urlEncodedIfNeeded(c.text), c.expected);
    }
}

TEST(StringUtilitiesTest, DepthScrollStepIsSevenPoints) {
    static_assert(Sizes::depthScrollStep == 7);
    EXPECT_EQ(Sizes::depthScrollStep, 7);
}

} // namespace
} // namespace quantelo
