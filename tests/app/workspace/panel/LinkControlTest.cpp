/*
 * Drives LinkControl, a panel header's strip of full screen, on top, attach, instrument link and
 * account link buttons, through its methods, Qt events and rendered pictures. The fixture prepares
 * a cache with two accounts and a workspace manager with one workspace; tests build controls over
 * these or with no arguments, then read button visibility, button images and checked menu items. A
 * recording delegate counts what the control reports. Several tests bring two controls to the same
 * state, one with its menu or buttons made at the start and one with them made later, because
 * creation on demand must not change what the user sees.
 */
#include "../WorkspaceTestSupport.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"

#include "controls/buttons/QLButton.h"
#include "controls/views/ImageUtils.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/LinkControlDelegate.h"
#include "workspace/records/WorkspaceManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace quantelo {
namespace {

// The colour is read back from the control during the call, so an entry in chosen also proves that
// the control stored its new colour before it told the delegate.
struct RecordingLinkDelegate : LinkControlDelegate {
    void detachClicked(LinkControl&) override { ++detached; }
    void fullScreenClicked(LinkControl&) override { ++fullScreen; }
    void instrumentLinkChanged(LinkControl& control) override { chosen.push_back(control.instrumentLink()); }
    int detached = 0;
    int fullScreen = 0;
    std::vector<LinkColor> chosen;
};

class LinkControlTest : public ::testing::Test {
protected:
    // The members declared further down are initialised before this body runs, so cache_ and
    // workspaces_ can be filled here.
    LinkControlTest() {
        // Qt widgets need an application object, so this precedes the first control a test builds.
        test::workspaceApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // setAccountLink dereferences the current workspace, so the list needs an entry before a
        // test calls it.
        workspaces_->workspaces = {std::make_shared<Workspace>()};
        // The toolbar's account link is active only with two accounts or more.
        for (std::int64_t id : {1, 2}) {
            auto account = std::make_shared<Account>();
            account->accountID = id;
            cache_->accountsDictionary.setValue(account, id);
        }
    }

    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<WorkspaceManager> workspaces_ = std::make_shared<WorkspaceManager>();

    // Writes the preference straight into the workspace record and tells no control about it. The
    // tests therefore call it before they construct the control that should see it.
    void setAccountLink(bool active) {
        workspaces_->currentWorkspace()->toolbarPreferences.storedLinkActive = active;
    }

    // Which of full screen, on top, attach, instrument, account show.
    static std::string shown(const LinkControl& control) {
        std::string flags;
        for (QLButton* button :
             {control.fullscreenButton(), control.onTopButton(), control.attachDeattachButton(),
              control.instrumentLinkButton(), control.accountLinkButton()}) {
            // isHidden reads the button's own flag, so it works for controls that are never put on
            // screen, where isVisible would be false for every button. Example: "--xx-" means that
            // only attach and instrument would show.
            flags += button->isHidden() ? '-' : 'x';
        }
        return flags;
    }

    // The heading and the None item both carry 0, so the checkable test is what keeps a search for
    // LinkColor::none from returning the heading. Callers dereference the result directly, so they
    // may ask only for colours the menu offers.
    static QAction* colourItem(const LinkControl& control, LinkColor color) {
        for (QAction* item : control.instrumentLinkMenu()->actions()) {
            if (item->isCheckable() && item->data().toInt() == static_cast<int>(color)) {
                return item;
            }
        }
        return nullptr;
    }

    // Returns a list instead of a single colour, so that two checked items, or none at all, fail a
    // comparison with a one-element vector.
    static std::vector<LinkColor> checked(const LinkControl& control) {
        std::vector<LinkColor> on;
        for (QAction* item : control.instrumentLinkMenu()->actions()) {
            if (item->isChecked()) {
                on.push_back(static_cast<LinkColor>(item->data().toInt()));
            }
        }
        return on;
    }
};

// While the control is not visible, the tool buttons go, but a link in force stays: a coloured
// instrument link or an active account link. While it is visible, the mask allows the tool buttons
// and the host decides on top. The mask wins over both links, as the last row shows: blue and an
// active account link, yet neither link button appears under mask 12.
TEST_F(LinkControlTest, TheStyleMaskTheHostAndTheColourDecideWhatShows) {
    struct Row {
        std::int64_t mask;
        bool visible;
        bool inOwnWindow;
        bool accountLink;
        LinkColor color;
        const char* expected; // full screen, on top, attach, instrument, account
    };
    // Neighbouring rows isolate one rule each. Going from mask 15 to 31 with the rest equal turns
    // "--xx-" into "x-xx-", which adds full screen; moving that control into its own window turns
    // it into "xxxx-", which adds on top.
    for (const Row& row : {
             Row{15, false, false, true, LinkColor::none, "----x"},
             Row{15, false, false, true, LinkColor::red, "---xx"},
             Row{15, false, false, false, LinkColor::none, "-----"},
             Row{15, true, false, false, LinkColor::none, "--xx-"},
             Row{31, true, false, false, LinkColor::none, "x-xx-"}, // never on top in a tab header
             Row{31, true, true, false, LinkColor::none, "xxxx-"},
             Row{31, false, true, false, LinkColor::none, "-----"},
             Row{12, true, true, true, LinkColor::blue, "-xx--"},
         }) {
        setAccountLink(row.accountLink);
        // A fresh control for each row keeps one row's colour or visibility from leaking into the
        // next.
        LinkControl control(SessionLookups::over(cache_), workspaces_);
        control.styleMask = LinkStyleMask(row.mask);
        control.inOwnWindow = row.inOwnWindow;
        control.setInstrumentLink(row.color);
        control.setLinkVisible(row.visible);
        EXPECT_EQ(shown(control), row.expected) << row.mask << " visible " << row.visible;
    }
}

// Selecting an item goes through didSelectedInstrumentMenu directly, without opening the menu. The
// test follows one control through blue, blue again and an unknown value, so the delegate's list
// grows to three entries.
TEST_F(LinkControlTest, TheColourMenuSetsTheLinkAndAlwaysTellsTheDelegate) {
    LinkControl control;
    RecordingLinkDelegate delegate;
    control.linkDelegate = &delegate;
    QStringList titles;
    for (QAction* item : control.instrumentLinkMenu()->actions()) {
        // Separators are written as "-" so that the joined string fixes their position too. The
        // first two entries both read 0, and the disabled check below tells the heading from None.
        titles << (item->isSeparator() ? QStringLiteral("-") : QString::number(item->data().toInt()));
    }
    EXPECT_EQ(titles.join(' '), "0 0 - 1 2 3 4 5 6"); // heading, None, separator, Red … Purple
    EXPECT_EQ(colourItem(control, LinkColor::blue)->text(), "Blue");
    EXPECT_FALSE(control.instrumentLinkMenu()->actions().front()->isEnabled());
    // A new control has exactly one item checked, None, before anything is chosen.
    EXPECT_EQ(checked(control), std::vector<LinkColor>{LinkColor::none});

    control.didSelectedInstrumentMenu(colourItem(control, LinkColor::blue));
    // Kept before the second selection, to show that choosing the same colour again leaves the
    // picture as it was although the delegate hears of it twice.
    const QImage bluePicture = control.instrumentLinkButton()->image();
    control.didSelectedInstrumentMenu(colourItem(control, LinkColor::blue));
    EXPECT_EQ(delegate.chosen, (std::vector<LinkColor>{LinkColor::blue, LinkColor::blue}));
    EXPECT_EQ(control.instrumentLinkButton()->image(), bluePicture);
    EXPECT_EQ(bluePicture, image(LinkColor::blue, LinkType::instrument, false).toImage());
    EXPECT_EQ(checked(control), std::vector<LinkColor>{LinkColor::blue});

    // The action has the menu as parent but is not among its actions. Being declared after the
    // control, it is destroyed first and detaches from its parent, so the menu never tries to
    // delete an object on the stack.
    QAction stray(QStringLiteral("stray"), control.instrumentLinkMenu());
    // 9 is no colour's raw value. The control falls back to none and still reports the choice,
    // which makes the third entry.
    stray.setData(9);
    control.didSelectedInstrumentMenu(&stray);
    EXPECT_EQ(control.instrumentLink(), LinkColor::none);
    EXPECT_EQ(delegate.chosen.size(), 3u);

    control.detachButtonClicked();
    control.fullscreenButtonClicked();
    EXPECT_EQ(delegate.detached, 1);
    EXPECT_EQ(delegate.fullScreen, 1);
}

// The colour menu is made when first asked for: one made at the control's
// birth and followed through the changes checks what one made after them
// checks, and that is the link's colour alone.
TEST_F(LinkControlTest, TheColourMenuChecksTheLinkWhenEverItIsMade) {
    struct Step {
        const char* name;
        // Chooses between the two ways a colour arrives: true goes through the menu handler, false
        // through setInstrumentLink.
        bool fromMenu;
        LinkColor color;
    };
    // Every prefix of this list is run, so each step is checked as a final state and also as the
    // start of the next one. It includes a repeated colour and a return to none by both ways.
    const std::vector<Step> steps{
        {"red from outside", false, LinkColor::red},
        {"blue from the menu", true, LinkColor::blue},
        {"red again from outside", false, LinkColor::red},
        {"none from outside", false, LinkColor::none},
        {"green from the menu", true, LinkColor::green},
        {"green again from the menu", true, LinkColor::green},
        {"none from the menu", true, LinkColor::none},
    };
    for (const bool instrumentStyle : {true, false}) {
        // The bound is inclusive: with seven steps, count runs from 0 to 7, and 0 checks controls
        // that nothing has touched. Two styles make sixteen pairs.
        for (std::size_t count = 0; count <= steps.size(); ++count) {
            SCOPED_TRACE(testing::Message() << "style " << instrumentStyle << ", steps " << count);
            LinkControl early;
            // For counts 0 and 1 this control's menu is first asked for by the checks at the end.
            // In longer runs the second step looks up its item in the menu, so the menu is made
            // there, after the first colour change.
            LinkControl late;
            for (LinkControl* control : {&early, &late}) {
                if (!instrumentStyle) {
                    // With full screen alone in the mask, the instrument button is not part of the
                    // style; the check marks must follow the colour all the same.
                    control->styleMask = LinkStyleMask(LinkStyleMask::fullScreen);
                }
            }
            // This request makes the menu, and it is the only difference between the two controls
            // before the steps begin.
            ASSERT_NE(early.instrumentLinkMenu(), nullptr);
            for (std::size_t i = 0; i < count; ++i) {
                for (LinkControl* control : {&early, &late}) {
                    if (steps[i].fromMenu) {
                        control->didSelectedInstrumentMenu(colourItem(*control, steps[i].color));
                    } else {
                        control->setInstrumentLink(steps[i].color);
                    }
                }
            }
            // The last step alone decides the colour: count 3 gives steps[2], red. Count 0 needs
            // its own case because count - 1 would wrap around.
            const LinkColor link = count == 0 ? LinkColor::none : steps[count - 1].color;
            EXPECT_EQ(late.instrumentLink(), link);
            EXPECT_EQ(checked(early), std::vector<LinkColor>{link});
            EXPECT_EQ(checked(late), std::vector<LinkColor>{link});
        }
    }
}

// Both the stored colour and what the user sees, the button picture and the menu's check mark,
// must come across in the copy.
TEST_F(LinkControlTest, ACopyKeepsTheMaskAndTheColour) {
    LinkControl control;
    control.styleMask = LinkStyleMask{LinkStyleMask::instrumentLink, LinkStyleMask::attach};
    control.setInstrumentLink(LinkColor::blue);
    const std::unique_ptr<LinkControl> copy = control.copy();
    EXPECT_EQ(copy->styleMask, control.styleMask);
    EXPECT_EQ(copy->instrumentLink(), LinkColor::blue);
    EXPECT_EQ(copy->instrumentLinkButton()->image(),
              image(LinkColor::blue, LinkType::instrument, false).toImage());
    EXPECT_EQ(checked(*copy), std::vector<LinkColor>{LinkColor::blue});
    // 31 is 16 + 8 + 4 + 2 + 1, so five flags are set. Subtraction clears the given flag: 15
    // without the account link leaves 14.
    EXPECT_EQ(LinkStyleMask(31).flagCount(), 5);
    EXPECT_EQ((LinkStyleMask(15) - LinkStyleMask(LinkStyleMask::accountLink)).rawValue, 14);
}

// The resting and hovered pictures of each header button, in the order
// full screen, on top (and its checked pair), attach, instrument, account.
std::vector<QImage> linkHeaderPictures(LinkControl& control) {
    // Each button adds four pictures, so a picture's index is button * 4 plus 0 for resting, 1 for
    // alternate, 2 for hovered and 3 for hovered alternate. On top is button 1, so its checked
    // pair is at 5 and 7; the account link is button 4, at 16 to 19.
    std::vector<QImage> pictures;
    for (QLButton* button :
         {control.fullscreenButton(), control.onTopButton(), control.attachDeattachButton(),
          control.instrumentLinkButton(), control.accountLinkButton()}) {
        pictures.push_back(button->image());
        pictures.push_back(button->alternateImage());
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        // sendEvent delivers before it returns, so the next two reads already see the hover form.
        QCoreApplication::sendEvent(button, &enter);
        pictures.push_back(button->image());
        pictures.push_back(button->alternateImage());
        QEvent leave(QEvent::Leave);
        // The leave event takes the button out of its hover form again, so the control is not left
        // hovered for later checks.
        QCoreApplication::sendEvent(button, &leave);
    }
    return pictures;
}

TEST_F(LinkControlTest, EveryHeaderShowsTheSamePicturesAndTheirWhiteHoverForms) {
    LinkControl first;
    LinkControl second;
    const std::vector<QImage> pictures = linkHeaderPictures(first);
    EXPECT_EQ(linkHeaderPictures(second), pictures);
    // Resting, alternate, hovered, hovered alternate: the hovered forms are
    // the resting pictures tinted white (the account link has none).
    ASSERT_EQ(pictures.size(), 20u);
    for (std::size_t button = 0; button < 4; ++button) {
        const QImage& resting = pictures[button * 4];
        // Two null images compare equal, so a missing picture is ruled out before the comparison.
        ASSERT_FALSE(resting.isNull()) << button;
        EXPECT_EQ(pictures[button * 4 + 2], tintedImage(resting, Qt::white)) << button;
    }
    EXPECT_EQ(pictures[7], tintedImage(pictures[5], Qt::white)); // on top, checked
    EXPECT_EQ(pictures[18], pictures[16]);                       // account: no hover form

    // Not attached: the attach picture; attached again: the detach one.
    second.setAttached(false);
    const QImage attach = second.attachDeattachButton()->image();
    EXPECT_FALSE(attach.isNull());
    // Index 8 is button 2 at rest, 2 * 4 + 0: the detach picture of a control that is attached.
    EXPECT_NE(attach, pictures[8]);
    // This control was never hovered or switched before, so the attach picture cannot depend on
    // the control's earlier states.
    LinkControl third;
    third.setAttached(false);
    EXPECT_EQ(third.attachDeattachButton()->image(), attach);
    second.setAttached(true);
    EXPECT_EQ(second.attachDeattachButton()->image(), pictures[8]);
}

// Until it is shown (or a button is asked for) a header makes no buttons; made
// late, they show what the header was told before, as buttons made at once do.
TEST_F(LinkControlTest, ButtonsMadeLateShowWhatTheHeaderWasToldBefore) {
    setAccountLink(true);
    // Both controls get the same calls in the same order, so the only thing that differs is
    // whether their buttons exist yet. The link buttons are updated both before and after the
    // control becomes visible.
    const auto configure = [](LinkControl& control) {
        control.styleMask = LinkStyleMask(31);
        control.inOwnWindow = true;
        control.setInstrumentLink(LinkColor::red);
        control.setAttached(false);
        control.updateLinkButton(LinkType::instrument);
        control.setLinkVisible(true);
        control.updateLinkButton(LinkType::account);
    };
    LinkControl early(SessionLookups::over(cache_), workspaces_);
    // Asking for one button makes them, so this control is configured with its buttons in place.
    ASSERT_NE(early.fullscreenButton(), nullptr);
    configure(early);
    QWidget host;
    // The host widget owns this control through Qt's parent relation and deletes it at the end of
    // the test.
    auto* late = new LinkControl(SessionLookups::over(cache_), workspaces_, &host);
    configure(*late);
    EXPECT_FALSE(late->buttonsMade());
    // A layout may ask for the size before anything is shown, so the hint must already be right
    // without buttons.
    EXPECT_EQ(late->sizeHint(), early.sizeHint());
    EXPECT_FALSE(late->onTopChecked());
    host.show();
    // Checked before shown() and linkHeaderPictures(), because both ask for buttons and would make
    // them themselves.
    EXPECT_TRUE(late->buttonsMade());
    EXPECT_EQ(shown(*late), shown(early));
    EXPECT_EQ(linkHeaderPictures(*late), linkHeaderPictures(early));
    EXPECT_EQ(late->accountLinkButton()->isEnabled(), early.accountLinkButton()->isEnabled());
}

// A tab header: the panel's name and, at its trailing end, the control.
std::unique_ptr<QWidget> tabHeader(LinkControl*& control, const QString& name,
                                   std::shared_ptr<WorkspaceManager> workspaces) {
    // The control comes back through the reference parameter, but the returned header owns it, so
    // that pointer is good only as long as the header lives.
    auto header = std::make_unique<QWidget>();
    header->setAutoFillBackground(true);
    header->setPalette(QPalette(QColor(0x2B, 0x2F, 0x36)));
    auto* layout = new QHBoxLayout(header.get());
    layout->setContentsMargins(6, 4, 6, 4);
    auto* label = new QLabel(name, header.get());
    label->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(label);
    control = new LinkControl(SessionLookups{}, std::move(workspaces), header.get());
    layout->addWidget(control);
    // A fixed size makes pictures of the same header comparable, whatever the control shows.
    header->resize(260, 26);
    return header;
}

// The red link stays in the header while the control is not visible, and the other buttons join it
// when it is, so the two pictures must differ while the mark is found in both.
TEST_F(LinkControlTest, PicturesInATabHeaderAWindowTitleAndTheMenu) {
    setAccountLink(true);
    LinkControl* control = nullptr;
    auto header = tabHeader(control, QStringLiteral("Chart"), workspaces_);
    control->setInstrumentLink(LinkColor::red);
    control->setLinkVisible(false);
    header->show();
    const QImage resting = test::saveWorkspacePicture(*header, "link-control-tab.png");
    control->setLinkVisible(true);
    const QImage hovered = test::saveWorkspacePicture(*header, "link-control-tab-hovered.png");
    EXPECT_NE(resting, hovered);
    // The red mark shows in both: its centre pixel is red.
    const QPoint mark = control->instrumentLinkButton()->geometry().center() + control->pos();
    // The mark's point adds the control's position to the button's, which are the header's
    // coordinates because the control is its direct child. The button is laid out anew when others
    // appear, but the point is taken once, after the second picture, so the mark has to keep its
    // place.
    EXPECT_EQ(resting.pixelColor(mark).red() > 200, true);
    EXPECT_EQ(hovered.pixelColor(mark).red() > 200, true);

    LinkControl* titled = nullptr;
    auto title = tabHeader(titled, QStringLiteral("Positions — own window"), workspaces_);
    titled->styleMask = LinkStyleMask(31);
    titled->inOwnWindow = true;
    titled->setInstrumentLink(LinkColor::green);
    titled->setLinkVisible(true);
    title->show();
    // The table test's matching row gives "xxxx-"; here the account link was activated at the
    // start, so the fifth button shows too.
    EXPECT_EQ(shown(*titled), "xxxxx");
    test::saveWorkspacePicture(*title, "link-control-title-bar.png");

    control->didSelectedInstrumentMenu(colourItem(*control, LinkColor::blue));
    QMenu* menu = control->instrumentLinkMenu();
    // The menu is never popped up, so it has to take its size from its items here before it is
    // drawn.
    menu->adjustSize();
    const QImage menuPicture = test::saveWorkspacePicture(*menu, "link-control-menu-blue.png");
    EXPECT_FALSE(menuPicture.isNull());
    EXPECT_TRUE(colourItem(*control, LinkColor::blue)->isChecked());
}

} // namespace
} // namespace quantelo
