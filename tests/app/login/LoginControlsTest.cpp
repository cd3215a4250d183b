// The login form's small controls: the password field's notices and looks,
// the login button's colours by brand and state, the message strip's tooltip
// and the text link's click.

#include "controls/buttons/HyperlinkButton.h"
#include "login/FocusSecureTextField.h"
#include "login/KXLoginButton.h"
#include "login/LoginMessageView.h"
#include "support/TestApplication.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Drives the login form's small controls as live widgets, with key events, focus changes and
// clicks, and compares what they report and how they look afterwards. The recorder here acts as
// the password field's delegate: each notice adds its name to one list and the sending field to
// another, so the two lists grow in step. The other tests read the control's own state, or catch a
// signal or callback in a lambda. The brand reader is set on the login button's class, not on one
// button, so the test that changes it must also put it back.
class SecureFieldOwner : public QObject, public FocusSecureTextFieldDelegate {
public:
    void focusSecureTextFieldDidFocus(FocusSecureTextField& field) override { record("focus", field); }
    void focusSecureTextFieldDidEndEditing(FocusSecureTextField& field) override { record("end", field); }
    void focusSecureTextFieldDidChangeText(FocusSecureTextField& field) override { record("change", field); }

    void record(const char* what, FocusSecureTextField& field) {
        calls.emplace_back(what);
        fields.push_back(&field);
    }
    std::vector<std::string> calls;
    std::vector<FocusSecureTextField*> fields;
};

TEST(FocusSecureTextFieldTest, MaskedTextNoticesAndLooks) {
    test::testApplication();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new FocusSecureTextField;
    // A second field gives the focus somewhere to go, so that the first one can lose it.
    auto* other = new FocusSecureTextField;
    field->setFixedSize(200, 24);
    layout->addWidget(field);
    layout->addWidget(other);
    SecureFieldOwner owner;
    field->setSecureDelegate(&owner);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();

    // Always masked; the masked text cannot be copied out.
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    field->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(field->state(), FocusTextFieldState::focused);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"focus"});

    // Each typed character: focus, then change, with the field itself.
    owner.calls.clear();
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"focus", "change", "focus", "change"}));
    EXPECT_EQ(owner.fields.back(), field);
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    // text() gives the real characters, displayText() what the echo mode paints in their place.
    EXPECT_NE(field->displayText(), QStringLiteral("ab"));
    // A known text goes in first: if the copy went through, "ab" would replace it, and if it
    // merely emptied the clipboard that would show too.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    field->selectAll();
    field->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    // Return keeps the focused look; Tab ends the editing.
    owner.calls.clear();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->state(), FocusTextFieldState::focused);
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(field->state(), FocusTextFieldState::normal);
    // The list was emptied before Return, so this single entry also proves that Return sent no
    // notice of its own.
    EXPECT_EQ(owner.calls, std::vector<std::string>{"end"});

    // The owner's error look goes when the field is disabled and enabled.
    field->setState(FocusTextFieldState::error);
    field->setEnabled(false);
    EXPECT_EQ(field->state(), FocusTextFieldState::disabled);
    field->setEnabled(true);
    EXPECT_EQ(field->state(), FocusTextFieldState::normal);

    // A gone owner gets nothing.
    field->setSecureDelegate(nullptr);
    owner.calls.clear();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_C);
    // With an owner set, the same focus and key gave "focus" and "change" above.
    EXPECT_TRUE(owner.calls.empty());
}

// A text the field lets go is overwritten where it was: a copy handed out
// before (sharing the field's characters) reads blanks, whether the field is
// given another text, cleared or wiped; its own text handed back stays.
TEST(FocusSecureTextFieldTest, ATextLetGoIsOverwrittenWhereItWas) {
    test::testApplication();
    struct Case {
        const char* what;
        std::function<void(FocusSecureTextField&)> letGo;
        QString left;
    };
    const Case cases[] = {
        {"another text", [](FocusSecureTextField& field) { field.setText(QStringLiteral("other")); },
         QStringLiteral("other")},
        {"cleared", [](FocusSecureTextField& field) { field.clear(); }, QString()},
        {"wiped", [](FocusSecureTextField& field) { field.wipe(); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FocusSecureTextField field;
        QTest::keyClicks(&field, "secrex");
        // The wrong last letter is deleted and typed again, so the text has been through a removal
        // as well as insertions before it is shared.
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, "t");
        // QString shares its characters until one side detaches. The copy is taken here, before
        // the field lets go, and overwriting a detached buffer instead would leave "secret"
        // readable in it.
        const QString handedOut = field.text();
        ASSERT_EQ(handedOut, QStringLiteral("secret"));
        // Handed back, it stays.
        field.setText(field.text());
        // Guards the order inside setText: blanking the old characters before looking at the new
        // text would blank both, as they are the same ones.
        ASSERT_EQ(field.text(), QStringLiteral("secret"));
        // Connected only after the typing, so the list holds just what letGo causes.
        std::vector<QString> changes;
        QObject::connect(&field, &QLineEdit::textChanged,
                         [&changes](const QString& now) { changes.push_back(now); });
        c.letGo(field);
        EXPECT_EQ(field.text(), c.left);
        // The copy keeps its own length: the six characters of "secret" become six null
        // characters, not an empty string.
        EXPECT_EQ(handedOut, QString(6, QChar(u'\0')));
        // The whole list is compared, so a notice carrying the blanked text in between would fail
        // as a second entry.
        EXPECT_EQ(changes, std::vector<QString>{c.left}) << "one change told";
    }
}

TEST(KXLoginButtonTest, TitleColourFollowsBrandAndState) {
    test::testApplication();
    const Colors& colors = Colors::shared();
    using S = KXLoginButtonState;
    struct Case {
        int brand;
        S state;
        QColor title;
    };
    const QColor white(Qt::white);
    const std::vector<Case> cases{
        {0, S::readyToConnect, white},
        {0, S::connecting, white},
        {0, S::connected, white},
        {0, S::loading, colors.loginButtonDisabledTextColor()},
        {7, S::readyToConnect, colors.loginButtonDisabledTextColor()},
        {7, S::loading, colors.loginButtonDisabledTextColorTavrin()},
    };
    for (const Case& c : cases) {
        // Set before the button is built, so that construction and setTitle both see this row's
        // brand. The lambda keeps its own copy of the number.
        KXLoginButton::setBrandReader([brand = c.brand] { return brand; });
        KXLoginButton button;
        button.setTitle(QStringLiteral("Log in"), c.state);
        EXPECT_EQ(button.currentTitleColor(), c.title) << c.brand << " " << int(c.state);
        EXPECT_EQ(button.title(), QStringLiteral("Log in"));
        EXPECT_EQ(button.currentBackgroundColor(),
                  c.brand == 7 ? colors.loginButtonColorTavrin() : colors.loginButtonColor());
        // The title does not change the state: the caller sets it.
        EXPECT_EQ(button.state, S::readyToConnect);
    }
    // The last row left brand 7 in place, and the reader outlives the buttons, so an empty one is
    // put back for whatever runs next.
    KXLoginButton::setBrandReader({});

    KXLoginButton button;
    int clicks = 0;
    // Clicked with no handler set: calling an empty std::function would throw, so the button has
    // to check first. The total of 1 below belongs to the second click.
    button.button()->click();
    button.onLogin = [&clicks] { ++clicks; };
    button.button()->click();
    EXPECT_EQ(clicks, 1);
}

TEST(LoginMessageViewTest, LongTextGetsTheWholeTextAsTooltip) {
    test::testApplication();
    LoginMessageView strip;
    EXPECT_TRUE(strip.isHidden());
    strip.resize(240, 24);
    // The strip has a show of its own that takes a text, so the widget's plain show is named by
    // its class.
    strip.QWidget::show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));

    strip.show(QStringLiteral("Wrong password"));
    EXPECT_FALSE(strip.isTextTruncated());
    EXPECT_TRUE(strip.toolTip().isEmpty());
    EXPECT_EQ(strip.messageText()->text(), QStringLiteral("Wrong password"));
    EXPECT_EQ(strip.messageText()->palette().color(QPalette::WindowText),
              Colors::shared().loginButtonErrorTextColor());

    // 30 characters and 200 more without a space make 230, for a strip 240 pixels wide: about one
    // pixel each, which no readable font fits.
    const QString longText =
        QStringLiteral("The server refused the logon: ") + QString(200, QLatin1Char('x'));
    strip.show(longText);
    EXPECT_TRUE(strip.isTextTruncated());
    EXPECT_EQ(strip.toolTip(), longText);

    // Made wide enough, the text fits again and the tooltip goes.
    strip.resize(4000, 24);
    // Lets layout work posted by the resize run before the tooltip is read.
    QApplication::processEvents();
    EXPECT_TRUE(strip.toolTip().isEmpty());
}

TEST(HyperlinkButtonTest, ClickNamesTheLink) {
    test::testApplication();
    HyperlinkButton link;
    link.setTitle(QStringLiteral("Forgot password?"));
    link.setIdentifier(QStringLiteral("LoginRecoverLink"));
    QString clicked;
    // The handler is given the button itself, so one handler can serve several links and tell them
    // apart by identifier.
    link.onClick = [&clicked](HyperlinkButton& button) { clicked = button.identifier(); };
    link.click();
    EXPECT_EQ(clicked, QStringLiteral("LoginRecoverLink"));
    EXPECT_EQ(link.title(), QStringLiteral("Forgot password?"));
}

} // namespace
} // namespace quantelo
