#include "trading/NotLiveControls.h"
#include "controls/buttons/QLButton.h"
#include "support/TestApplication.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quantelo {
namespace {

// While not live each held button stays enabled and drawn disabled whatever
// the panel sets meanwhile, and a click reaches the panel; live again, each
// takes the state the panel gave it last, before or during the pause.
TEST(NotLiveControlsTest, ButtonsTakePressesWhileNotLiveAndTheirOwnStateAfter) {
    test::testApplication();
    QWidget panel;
    struct Case {
        const char* what;
        bool before;                // the panel's state when the session ends
        std::optional<bool> during; // what the panel's checks set meanwhile
        bool after;
    };
    const Case cases[] = {
        {"enabled, left alone", true, std::nullopt, true},
        {"disabled, left alone", false, std::nullopt, false},
        {"enabled, then disabled by a check", true, false, false},
        {"disabled, enabled and disabled again", false, false, false},
    };
    NotLiveControls controls;
    std::vector<QLButton*> buttons;
    for (const Case& c : cases) {
        auto* button = new QLButton(QString::fromLatin1(c.what), &panel);
        button->setGeometry(0, int(buttons.size()) * 30, 200, 24);
        button->setEnabled(c.before);
        controls.add(button);
        buttons.push_back(button);
    }
    panel.show();
    controls.setNotLive(true);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (cases[i].during) {
            buttons[i]->setEnabled(*cases[i].during);
        }
        int clicks = 0;
        const QMetaObject::Connection counting =
            QObject::connect(buttons[i], &QAbstractButton::clicked, [&clicks] { ++clicks; });
        EXPECT_TRUE(buttons[i]->isEnabled()) << cases[i].what;
        EXPECT_TRUE(buttons[i]->isDrawnDisabled()) << cases[i].what;
        // A disabled button would take no click.
        buttons[i]->click();
        EXPECT_EQ(clicks, 1) << cases[i].what << ": the press reaches the panel";
        QObject::disconnect(counting);
    }
    controls.setNotLive(false);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->isEnabled(), cases[i].after) << cases[i].what;
        EXPECT_FALSE(buttons[i]->isDrawnDisabled()) << cases[i].what;
    }
    // A button added while not live is held at once.
    controls.setNotLive(true);
    auto* late = new QLButton(QStringLiteral("late"), &panel);
    late->setEnabled(false);
    controls.add(late);
    EXPECT_TRUE(late->isEnabled() && late->isDrawnDisabled());
    controls.setNotLive(false);
    EXPECT_FALSE(late->isEnabled());
}

} // namespace
} // namespace quantelo
