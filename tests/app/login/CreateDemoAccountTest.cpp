// The demo-account form: empty fields marked, the e-mail address matched
// whole with its hint, differing passwords marked, and a passing form going
// back to the login form; the shipped countries ordered without case.

#include "login/CreateDemoAccount.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/views/InfoPopoverViewController.h"

#include "support/TestApplication.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(CreateDemoAccountTest, RegisterChecksTheFieldsAndGoesBackWhenTheyPass) {
    test::testApplication();
    int backs = 0;
    CreateDemoAccount form([&] { ++backs; });
    form.show();
    form.registerButtonClicked();
    for (QWidget* field :
         {static_cast<QWidget*>(form.firstNameLabel), static_cast<QWidget*>(form.lastNameLabel),
          static_cast<QWidget*>(form.mailLabel), static_cast<QWidget*>(form.passwordLabel),
          static_cast<QWidget*>(form.confirmPasswordLabel)}) {
        EXPECT_TRUE(CreateDemoAccount::isMarked(*field)) << field->objectName().toStdString();
    }
    EXPECT_FALSE(CreateDemoAccount::isMarked(*form.loginField));
    ASSERT_TRUE(form.presentedPopover);
    EXPECT_EQ(form.presentedPopover->text(), "Enter a correct e-mail address");
    EXPECT_EQ(backs, 0);

    // Focus in a checked field clears every mark and the hint.
    form.fieldDidGainFocus(*form.loginField);
    EXPECT_FALSE(CreateDemoAccount::isMarked(*form.firstNameLabel));
    EXPECT_FALSE(form.presentedPopover);

    // A valid address and no passwords: two empty passwords are equal.
    form.mailLabel->setText("first.last+demo@mail-host.example.org");
    form.registerButtonClicked();
    EXPECT_TRUE(CreateDemoAccount::isMarked(*form.passwordLabel));
    EXPECT_EQ(backs, 1);

    form.resetFieldStyles();
    form.passwordLabel->setText("one");
    form.confirmPasswordLabel->setText("two");
    form.registerButtonClicked();
    EXPECT_TRUE(CreateDemoAccount::isMarked(*form.confirmPasswordLabel));
    EXPECT_EQ(backs, 1) << "differing passwords stop";
}

TEST(CreateDemoAccountTest, TheAddressIsMatchedWhole) {
    struct Case {
        const char* text;
        bool valid;
    };
    for (const Case& c : {Case{"a_b%c-d.e+f@host.example.com", true}, Case{"user@host.c", false},
                          Case{" user@host.com", false}, Case{"user@host.com ", false},
                          Case{"user@host", false}, Case{"user@@host.com", false}}) {
        EXPECT_EQ(CreateDemoAccount::isValidEmail(QString::fromUtf8(c.text)), c.valid) << c.text;
    }
}

TEST(CreateDemoAccountTest, CountriesComeFromTheBundleInCaseBlindOrder) {
    test::testApplication();
    const std::vector<QString> names = CreateDemoAccount::countryNames();
    ASSERT_GT(names.size(), 20u);
    for (std::size_t i = 1; i < names.size(); ++i) {
        EXPECT_LE(names[i - 1].compare(names[i], Qt::CaseInsensitive), 0) << names[i].toStdString();
    }
    CreateDemoAccount form({});
    EXPECT_EQ(form.countryPopUpButton->count(), static_cast<int>(names.size()));
}

} // namespace
} // namespace quantelo
