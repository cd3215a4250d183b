#include "foundation/text/SharedText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

// A shared text answers as the std::optional<std::string> it was made from:
// none, an empty text (a value) and a text.
TEST(SharedTextTest, AnswersAsTheOptionalTextItWasMadeFrom) {
    const std::vector<std::optional<std::string>> values = {std::nullopt, std::string(), "Regular",
                                                            "a text longer than the short-string room"};
    for (const auto& value : values) {
        SCOPED_TRACE(value.value_or("<none>"));
        const SharedText text(value);
        EXPECT_EQ(text.has_value(), value.has_value());
        EXPECT_EQ(static_cast<bool>(text), value.has_value());
        EXPECT_EQ(static_cast<std::optional<std::string>>(text), value);
        EXPECT_EQ(text.value_or("fallback"), value.value_or("fallback"));
        EXPECT_TRUE(text == value);
        EXPECT_EQ(text == std::nullopt, !value);
        for (const auto& other : values) {
            EXPECT_EQ(text == SharedText(other), value == other) << other.value_or("<none>");
            EXPECT_EQ(text == other, value == other) << other.value_or("<none>");
            if (other) {
                EXPECT_EQ(text == *other, value == other);
                EXPECT_EQ(text == other->c_str(), value == other);
            }
        }
        if (value) {
            EXPECT_EQ(*text, *value);
            EXPECT_EQ(text->size(), value->size());
            EXPECT_EQ(text.value(), *value);
        } else {
            EXPECT_THROW(static_cast<void>(text.value()), std::bad_optional_access);
        }
    }
}

TEST(SharedTextTest, CopiesShareTheTextAndAssignmentsReplaceIt) {
    SharedText text("EUR");
    SharedText copy = text;
    EXPECT_EQ(&*copy, &*text);
    SharedText moved = std::move(copy);
    EXPECT_FALSE(copy.has_value()); // NOLINT(bugprone-use-after-move): a move leaves none
    EXPECT_EQ(&*moved, &*text);

    text = std::string("USD");
    EXPECT_EQ(*text, "USD");
    EXPECT_EQ(*moved, "EUR");
    text = std::optional<std::string>();
    EXPECT_FALSE(text);
    text = moved;
    const SharedText& same = text;
    text = same; // assigned to itself: kept
    EXPECT_EQ(*text, "EUR");
    moved.reset();
    EXPECT_FALSE(moved);
    EXPECT_EQ(*text, "EUR");
}

// Records holding one text are copied and dropped on several threads at once;
// the last copy frees it once (the sanitizer builds check both).
TEST(SharedTextTest, CopiesOnManyThreadsFreeTheTextOnce) {
    const SharedText text(std::string(40, 'x'));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&text] {
            for (int i = 0; i < 10'000; ++i) {
                SharedText copy = text;
                ASSERT_EQ(copy->size(), 40u);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(*text, std::string(40, 'x'));
}

} // namespace
} // namespace quantelo
