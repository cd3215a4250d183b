// The message type picker: suggestions, stepping, Enter and the list button.

#include "MessageLogTestSupport.h"

#include "codec/wire/MessageIDFwd.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "reports/messagelog/SelectMessageTypeView.h"
#include "theme/Colors.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Drives a real SelectMessageTypeView through its members and compares the field's text, the
// chosen id and the suggestions with the wire message table. Each view is made inside its test or
// block, so no choice carries over except where one view is stepped several times on purpose. The
// helper turns suggestion objects into plain strings in the order given, so comparing two results
// checks order as well as content.
std::vector<std::string> names(const std::vector<IntellisenseObjectPtr>& objects) {
    std::vector<std::string> out;
    for (const auto& object : objects) {
        out.push_back(object->string().toStdString());
    }
    return out;
}

class SelectMessageTypeViewTest : public ::testing::Test {
protected:
    test::MessageLogWorld world;
};

TEST_F(SelectMessageTypeViewTest, EveryTypeWithItsNumberAndThePlaceholder) {
    SelectMessageTypeView view;
    EXPECT_EQ(view.allAvalibleTypes.size(), static_cast<std::size_t>(kMessageIDCaseCount));
    EXPECT_EQ(view.allAvalibleTypes.at("none"), 0);
    EXPECT_EQ(view.allAvalibleTypes.at("logon"), 42);
    // -1 stands for no choice, because 0 is already a real type, none.
    EXPECT_EQ(view.messageTypeId, -1);
    EXPECT_EQ(view.textEdit->placeholderText(), QStringLiteral("Select message type"));
    EXPECT_EQ(view.textEdit->palette().color(QPalette::PlaceholderText),
              Colors::shared().textFieldTextColor());
    // No text at all asks for the whole list, while a text that matches nothing gives an empty
    // one.
    const auto all = names(view.makeObjects(std::nullopt));
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kMessageIDCaseCount));
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // Capitals first, by character code.
    EXPECT_LT(std::find(all.begin(), all.end(), "YTMRequest"), std::find(all.begin(), all.end(), "logon"));
}

TEST_F(SelectMessageTypeViewTest, TypingFindsNamesWhateverTheCase) {
    SelectMessageTypeView view;
    const auto upper = names(view.makeObjects(QStringLiteral("ORDER")));
    const auto lower = names(view.makeObjects(QStringLiteral("order")));
    EXPECT_EQ(upper, lower);
    // Two empty lists would also be equal, so these names show that something was found, and that
    // a match may lie inside a name, as Order does in newOrder.
    EXPECT_NE(std::find(upper.begin(), upper.end(), "newOrder"), upper.end());
    EXPECT_NE(std::find(upper.begin(), upper.end(), "cancelOrder"), upper.end());
    EXPECT_TRUE(view.makeObjects(QStringLiteral("zzzz")).empty());
}

TEST_F(SelectMessageTypeViewTest, SteppingFollowsTheKeysAndStopsAtTheEnds) {
    // The expected neighbours are read from the map itself, so a type added to the table does not
    // break the test.
    const auto& map = messageIDAllTypesByName();
    const std::string firstKey = map.begin()->first;
    const std::string secondKey = std::next(map.begin())->first;
    const std::string lastKey = std::prev(map.end())->first;
    {
        // A new selector: the first key, down or up.
        SelectMessageTypeView view;
        view.step(+1);
        EXPECT_EQ(view.textEdit->text().toStdString(), firstKey);
        EXPECT_EQ(view.messageTypeId, map.begin()->second);
        // A step back from the first key stays on it and does not wrap round to the last.
        view.step(-1);
        EXPECT_EQ(view.textEdit->text().toStdString(), firstKey);
        view.step(+1);
        EXPECT_EQ(view.textEdit->text().toStdString(), secondKey);
    }
    {
        SelectMessageTypeView view;
        view.step(-1);
        EXPECT_EQ(view.textEdit->text().toStdString(), firstKey);
        view.selectType(lastKey);
        view.step(+1);
        EXPECT_EQ(view.textEdit->text().toStdString(), lastKey);
    }
    {
        // After a choice by name, the neighbour of that type.
        SelectMessageTypeView view;
        // The view now stands on the first key. If selectType changed the text alone, the next
        // step would land on the second key and not on the neighbour of logon.
        view.step(+1);
        view.selectType("logon");
        view.step(+1);
        const auto logon = map.find("logon");
        EXPECT_EQ(view.textEdit->text().toStdString(), std::next(logon)->first);
        // An unknown name changes nothing.
        view.selectType("noSuchType");
        EXPECT_EQ(view.textEdit->text().toStdString(), std::next(logon)->first);
    }
}

TEST_F(SelectMessageTypeViewTest, EnterWithoutSuggestionClearsTheChoice) {
    SelectMessageTypeView view;
    view.selectType("logon");
    EXPECT_EQ(view.messageTypeId, 42);
    // Nothing was searched, so Enter has no suggestion to take and drops both text and id, here
    // from 42 to -1.
    view.commitInput();
    EXPECT_TRUE(view.textEdit->text().isEmpty());
    EXPECT_EQ(view.messageTypeId, -1);
}

TEST_F(SelectMessageTypeViewTest, TheListButtonOpensAndClosesTheWholeList) {
    SelectMessageTypeView view;
    view.resize(150, 20);
    view.show();
    // One button does both: the first press lists every type, the second hides the panel but keeps
    // the object, which is still asked for its visibility afterwards.
    view.rightButtonPressed();
    EXPECT_TRUE(view.isExpaned);
    EXPECT_EQ(view.objects.size(), static_cast<std::size_t>(kMessageIDCaseCount));
    ASSERT_NE(view.intellisencePanel, nullptr);
    EXPECT_TRUE(view.intellisencePanel->isVisible());
    view.rightButtonPressed();
    EXPECT_FALSE(view.isExpaned);
    EXPECT_FALSE(view.intellisencePanel->isVisible());
    // Typed (the field has the focus): Enter on the only suggestion picks it.
    view.isInFocuse = true;
    view.search(QStringLiteral("logo"));
    // Two names contain logo, so there is no single suggestion yet; the full logon narrows the
    // list to the one that Enter takes.
    ASSERT_EQ(names(view.objects), (std::vector<std::string>{"logon", "logout"}));
    view.search(QStringLiteral("logon"));
    view.commitInput();
    EXPECT_EQ(view.messageTypeId, 42);
    EXPECT_FALSE(view.isExpaned);
}

TEST_F(SelectMessageTypeViewTest, DisablingReachesTheFieldAndTheButton) {
    SelectMessageTypeView view;
    view.setIsEnabled(false);
    EXPECT_FALSE(view.isEnabled());
    EXPECT_FALSE(view.textEdit->isEnabled());
    ASSERT_NE(view.rightBtn, nullptr);
    EXPECT_FALSE(view.rightBtn->isEnabled());
    view.setIsEnabled(true);
    EXPECT_TRUE(view.textEdit->isEnabled());
    EXPECT_TRUE(view.rightBtn->isEnabled());
}

} // namespace
} // namespace quantelo
