// The demo-account form: empty fields marked, the e-mail address matched
// whole with its hint, differing passwords marked, and a passing form going
// back to the login form; the shipped countries in the order of the locale.

#include "login/CreateDemoAccount.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/views/InfoPopoverViewController.h"

#include "support/TestApplication.h"
#include "support/freedblocks/FreedBlocks.h"
#include "support/freedblocks/LongSecret.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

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

// A 500-character password typed twice and checked by the register button:
// the form goes back, and no block freed on the way holds eight bytes of it.
TEST(CreateDemoAccountTest, RegisteringFreesNoBlockHoldingTheTypedPassword) {
    test::testApplication();
    const QString password = test::longSecret(500, 10);
    const test::HeldForms forms({password});
    int backs = 0;
    CreateDemoAccount form([&] { ++backs; });
    form.show();
    for (const auto& [field, typed] :
         {std::pair<QLineEdit*, QString>{form.firstNameLabel, QStringLiteral("Ann")},
          std::pair<QLineEdit*, QString>{form.lastNameLabel, QStringLiteral("Lee")},
          std::pair<QLineEdit*, QString>{form.mailLabel, QStringLiteral("ann@mail.example")},
          std::pair<QLineEdit*, QString>{form.passwordLabel, password},
          std::pair<QLineEdit*, QString>{form.confirmPasswordLabel, password}}) {
        ASSERT_TRUE(field->isVisible() && field->isEnabled());
        field->setFocus();
        test::typeKeys(field, typed);
    }
    auto* const registerButton = form.findChild<QAbstractButton*>(QStringLiteral("DemoRegisterButton"));
    ASSERT_NE(registerButton, nullptr);
    ASSERT_TRUE(registerButton->isVisible() && registerButton->isEnabled());
    const test::FreedWhile freed =
        test::freedWhile(forms, [&] { QTest::mouseClick(registerButton, Qt::LeftButton); });
    EXPECT_EQ(backs, 1);
    if (freed.freed == 0) {
        GTEST_SKIP() << "this build's allocation shows the watch no block";
    }
    EXPECT_EQ(freed.holding, 0u) << "of " << freed.freed << " blocks freed";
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

// The countries in the order of the user's locale, whatever the machine's:
// accented names among their letters (Swedish puts Å after Z), and the C
// locale with English rules rather than by code points (Åland Islands last).
TEST(CreateDemoAccountTest, CountriesComeFromTheBundleInTheOrderOfTheLocale) {
    test::testApplication();
    // The default locale comes back however the test ends.
    const struct KeptLocale {
        QLocale locale;
        ~KeptLocale() { QLocale::setDefault(locale); }
    } kept;
    struct Case {
        const char* locale;
        const char* first;
        const char* last;
    };
    for (const Case& c :
         {Case{"C", "Åland Islands", "Vietnam"}, Case{"en_US", "Åland Islands", "Vietnam"},
          Case{"de_DE", "Åland Islands", "Vietnam"}, Case{"sv_SE", "Argentina", "Åland Islands"}}) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const std::vector<QString> names = CreateDemoAccount::countryNames();
        ASSERT_GT(names.size(), 20u);
        EXPECT_EQ(names.front().toStdString(), c.first);
        EXPECT_EQ(names.back().toStdString(), c.last);
        const auto at = [&names](const char* name) {
            return std::find(names.begin(), names.end(), QString::fromUtf8(name)) - names.begin();
        };
        for (const auto& [before, name, after] : {std::make_tuple("Croatia", "Curaçao", "Cyprus"),
                                                  std::make_tuple("Portugal", "Réunion", "Romania")}) {
            EXPECT_EQ(at(before) + 1, at(name)) << name;
            EXPECT_EQ(at(name) + 1, at(after)) << name;
        }
        // Plain names as the alphabet has them, without regard to case.
        const auto plain = [](const QString& name) {
            return std::all_of(name.begin(), name.end(), [](QChar letter) { return letter.unicode() < 128; });
        };
        for (std::size_t i = 1; i < names.size(); ++i) {
            if (plain(names[i - 1]) && plain(names[i])) {
                EXPECT_LT(names[i - 1].compare(names[i], Qt::CaseInsensitive), 0) << names[i].toStdString();
            }
        }
        CreateDemoAccount form({});
        EXPECT_EQ(form.countryPopUpButton->count(), static_cast<int>(names.size()));
    }
}

} // namespace
} // namespace quantelo
