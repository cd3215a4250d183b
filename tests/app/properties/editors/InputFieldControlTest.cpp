/*
 * Types into the text box of an InputFieldDynProperty and checks what the box shows, what the
 * property stores and what its callback hears. The fixture builds the property, fetches its editor
 * through presentationView and collects callback values in heard. An edit passes the length limit
 * first; if accepted, its trimmed or raw text goes to the property and the callback, otherwise the
 * box returns to its previous text. The reverse ways, copyValue and setText, are checked for what
 * they leave alone.
 */
#include "properties/editors/InputFieldControl.h"

#include "properties/kinds/InputFieldDynProperty.h"
#include "support/TestApplication.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

class InputFieldControlTest : public ::testing::Test {
protected:
    void SetUp() override { test::testApplication(); }

    // The callback writes to the fixture's list, so the property must not outlive the test that
    // made it. No limit means any length is accepted.
    std::shared_ptr<InputFieldDynProperty> message(std::string text, std::optional<int> limit, bool trim) {
        return std::make_shared<InputFieldDynProperty>(
            "alort.title.message", false, "", std::move(text), std::nullopt, EPropertyGroupID::general,
            EPropertySubGroupID::view, limit, trim,
            [this](const std::string& value) { heard.push_back(value); });
    }

    // The property must stay alive while the returned reference is in use, which is why the tests
    // keep it in a variable.
    static InputFieldControl& editorOf(InputFieldDynProperty& property) {
        auto* control = dynamic_cast<InputFieldControl*>(property.presentationView());
        EXPECT_NE(control, nullptr);
        return *control;
    }

    // Types (or pastes) at the end of the box, as one change.
    static void typeAtEnd(InputFieldControl& control, const QString& text) {
        control.field()->moveCursor(QTextCursor::End);
        // Inserts the whole string in a single edit, so a paste of 150 characters is judged once
        // as a whole and not cut off at the limit.
        control.field()->insertPlainText(text);
    }

    std::vector<std::string> heard;
};

TEST_F(InputFieldControlTest, AChangeOverTheLimitIsUndoneSilently) {
    struct Case {
        const char* what;
        QString initial;
        std::optional<int> limit;
        QString typed;
        QString shown;
    };
    const QString hundred(100, QLatin1Char('x'));
    // A refused change leaves the old text whole. Blanks count before trimming: "ab" with two
    // blanks is 4 against a limit of 3, though only 2 would be stored. An initial text of 6 over a
    // limit of 3 is kept as it is; only the change that makes it 7 is undone.
    const Case cases[] = {
        {"the 101st character", hundred, 100, QStringLiteral("y"), hundred},
        {"150 pasted into an empty box", QString(), 100, QString(150, QLatin1Char('p')), QString()},
        {"the limit counts the untrimmed text", QStringLiteral("ab"), 3, QStringLiteral("  "),
         QStringLiteral("ab")},
        {"an initial text over the limit", QStringLiteral("abcdef"), 3, QStringLiteral("g"),
         QStringLiteral("abcdef")},
    };
    for (const Case& c : cases) {
        // The list is shared by all cases, so it is emptied to judge each one alone.
        heard.clear();
        auto property = message(c.initial.toStdString(), c.limit, true);
        InputFieldControl& control = editorOf(*property);
        typeAtEnd(control, c.typed);
        EXPECT_EQ(control.text(), c.shown) << c.what;
        EXPECT_TRUE(heard.empty()) << c.what;
        EXPECT_EQ(property->value(), c.initial.toStdString()) << c.what;
    }

    // Without a limit any length goes.
    auto open = message("", std::nullopt, false);
    typeAtEnd(editorOf(*open), QString(500, QLatin1Char('z')));
    EXPECT_EQ(open->value().size(), 500U);
}

TEST_F(InputFieldControlTest, TrimmingReportsTheTextWithoutEdgeBlanks) {
    auto property = message("", 100, true);
    InputFieldControl& control = editorOf(*property);
    typeAtEnd(control, QStringLiteral("a"));
    typeAtEnd(control, QStringLiteral(" "));
    // The second edit adds only a blank, so the trimmed value is the same, yet the callback is
    // told again: there is one report per accepted change.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(control.text(), QStringLiteral("a ")) << "the box keeps the blank";
    // The box now holds "a \nb\t". Trimming takes the tab from the end but leaves the blank before
    // the line break, since it is not at an edge of the whole text.
    typeAtEnd(control, QStringLiteral("\nb\t"));
    EXPECT_EQ(heard.back(), "a \nb") << "a line break stays";
    EXPECT_EQ(InputFieldControl::trimmedBlanks(QStringLiteral("\t a b \t")), QStringLiteral("a b"));

    // Untrimmed, the text goes as typed.
    heard.clear();
    auto plain = message("", 100, false);
    typeAtEnd(editorOf(*plain), QStringLiteral(" a "));
    EXPECT_EQ(heard, std::vector<std::string>{" a "});
}

TEST_F(InputFieldControlTest, CharactersCountAsTheUserSeesThem) {
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"); // one flag, four code units
    EXPECT_EQ(InputFieldControl::visibleCharacterCount(flag), 1);
    // An e with a combining accent counts as one, then the t, then the ready-made accented letter:
    // three in all.
    EXPECT_EQ(InputFieldControl::visibleCharacterCount(QString::fromUtf8("e\xCC\x81t\xC3\xA9")), 3);
    // Two letters and one flag make exactly 3, so the edit is accepted; counted in code units it
    // would be 6 and refused.
    auto property = message("ab", 3, false);
    typeAtEnd(editorOf(*property), flag);
    EXPECT_EQ(property->value(), (QStringLiteral("ab") + flag).toStdString());
}

TEST_F(InputFieldControlTest, ACopyTellsTheCallbackAndLeavesTheEditorAlone) {
    auto property = message("old", 100, true);
    InputFieldControl& control = editorOf(*property);
    EXPECT_EQ(control.objectName(), QStringLiteral("alort.title.message_field"));
    EXPECT_EQ(control.field()->objectName(), QStringLiteral("alort.title.messageAlertField"));
    EXPECT_EQ(property->height, 80);
    EXPECT_FALSE(property->title.has_value());
    InputFieldDynProperty source("other", false, "", "stored", std::nullopt, EPropertyGroupID::general,
                                 EPropertySubGroupID::view);
    // The copy changes the property and calls its callback, but the open editor goes on showing
    // the old text.
    property->copyValue(source);
    EXPECT_EQ(property->value(), "stored");
    EXPECT_EQ(heard, std::vector<std::string>{"stored"});
    EXPECT_EQ(control.text(), QStringLiteral("old"));

    // The form writes its own text: shown and accepted, nobody told.
    control.setText(QStringLiteral("Price reached"));
    // The text set from code becomes the one a refused edit would return to. The property is not
    // told either, so the encoded value below is still "stored".
    EXPECT_EQ(control.prevText(), QStringLiteral("Price reached"));
    EXPECT_EQ(heard.size(), 1U);

    nlohmann::json out;
    property->encode(out);
    EXPECT_EQ(out, (nlohmann::json{{"value", "stored"}, {"key", "alort.title.message"}, {"groupID", 0}}));
    const auto decoded = InputFieldDynProperty::decode(out);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(static_cast<InputFieldDynProperty&>(*decoded).value(), "stored");
    // An object without a value cannot be decoded, and the result is null instead of a property
    // with an empty text.
    EXPECT_EQ(InputFieldDynProperty::decode({{"key", "k"}, {"groupID", 0}}), nullptr);
}

} // namespace
} // namespace quantelo
