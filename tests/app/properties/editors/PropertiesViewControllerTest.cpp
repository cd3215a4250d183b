/*
 * Runs the settings dialog against a holder with eleven rows and checks its tabs, its reset and
 * default actions, and its look in both themes. The dialog asks the holder for its rows and sorts
 * them into tabs by group; resets and saving a default change the holder's values or the user file
 * and then rebuild the pages. Widgets found before a rebuild are therefore stale after it and have
 * to be looked up again. The holder belongs to the test, which can drop it while the dialog is
 * still alive. The picture test works without the folder fixture, on the shipped strings and
 * colours.
 */
#include "properties/editors/PropertiesViewController.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "properties/editors/PropertyTabPageMaker.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/InfoDynProperty.h"
#include "properties/kinds/NameDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/branding/KXBrandingSettings.h"
#include "workspace/panel/PropertyTabViewController.h"

#include "../PropertyFolders.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace quantelo {
namespace {

// The application installs the workspace's settings page at launch; these
// tests stand in for it.
const bool kPropertiesTestInstallsThePages = [] {
    // Runs when the constant is initialised at program start, so no test has to call it. The
    // returned value only gives the constant something to hold.
    installPropertyTabPageMaker(makeWorkspacePropertyTabPage);
    return true;
}();

// Called first in each test, because Qt needs its application object before any widget is made.
QApplication& dialogApplication() { return test::testApplication(); }

// The colour is built from its light half and the dark half is then replaced. The "Colour" row,
// for example, is yellow in the light theme and navy in the dark one.
KXColor dialogPair(QColor light, QColor dark) {
    KXColor pair(light);
    pair.dark = dark;
    return pair;
}

// A holder with one row of each simple kind on its general tab and a colour
// tab; the alias is the value the reset tests follow.
class KindsHolder : public IProperty {
public:
    // The class name given here reappears in PropertiesKindsHolder.json, the file the reset test
    // looks for; change the two together.
    QUANTELO_PROPERTY_HOLDER(KindsHolder)

    KindsHolder() {
        // The one text serves as both key and label. Rows with a "property." key get a readable
        // title afterwards; the two switch rows pass readable text here and need none.
        const auto init = [](const char* key) {
            return DynProperty::Init{.key = key, .label = key, .groupID = EPropertyGroupID::general};
        };
        alias = std::make_shared<StringDynProperty>("Desk", init("property.alias"));
        alias->title = "Alias";
        auto name = std::make_shared<NameDynProperty>(init("property.name"), "Quotes");
        name->title = "Name";
        auto period = std::make_shared<IntDynProperty>(14, init("property.period"));
        period->title = "Period";
        // The decimals are given as text because 0.01 has no exact value as a double.
        auto amount = std::make_shared<DecimalNumberDynProperty>(Decimal::fromString("2.5"),
                                                                 init("property.amount"), Decimal(0),
                                                                 Decimal(1000), Decimal::fromString("0.01"));
        amount->title = "Amount";
        auto flag = std::make_shared<BoolDynProperty>(true, init("Show grid"));
        auto stripe = std::make_shared<BoolStripeDynProperty>(true, 5, 1, init("Warn after seconds"));
        auto info = std::make_shared<InfoDynProperty>("Margin:", std::nullopt, "12.50 USD",
                                                      QColor(Qt::darkGreen), "property.info", "");
        info->title = "Info";
        // Noon in UTC is still 1 March anywhere from twelve hours behind to just under twelve
        // hours ahead.
        auto date = std::make_shared<DatePickerDynProperty>(
            QDateTime(QDate(2027, 3, 1), QTime(12, 0), QTimeZone::utc()), false, "property.expiry", "");
        date->title = "Expiry";
        auto colour = std::make_shared<ColorDynProperty>(
            dialogPair(QColor(255, 220, 0), QColor(0, 0, 128)), "property.color", "Back", std::nullopt,
            EPropertyGroupID::general, EPropertySubGroupID::general);
        colour->title = "Colour";
        auto pairs = std::make_shared<ColorDoubleDynProperty>(
            dialogPair(Qt::white, Qt::black), dialogPair(Qt::black, Qt::white), "property.cells", "Back",
            "Text", std::nullopt, EPropertyGroupID::general, EPropertySubGroupID::general);
        pairs->title = "Cells";
        // The only row in the colors group, and so the whole reason for the second tab.
        auto up = std::make_shared<ColorDynProperty>(dialogPair(Qt::green, Qt::darkGreen), "property.up", "",
                                                     std::nullopt, EPropertyGroupID::colors,
                                                     EPropertySubGroupID::general);
        up->title = "Up";
        // One sub-group: the page shows every row at once.
        info->subGroupId = EPropertySubGroupID::general;
        date->subGroupId = EPropertySubGroupID::general;
        // The last place matters: the reset test calls pop_back() to take the colour row away and
        // expects its tab to go with it.
        list = {alias, name, period, amount, flag, stripe, info, date, colour, pairs, up};
    }

    // Hands out a copy of the list, so rows added or removed later reach the dialog only when it
    // reloads.
    DynPropertyList getProperties() override { return list; }
    std::optional<GroupPriorities> groupPriorities() const override { return priorities; }
    std::string propertiesKey() const override { return "Quotes"; }
    void propertiesDidChange() override { ++didChange; }

    // The same object as the first entry of the list, so setting it here changes the row the
    // dialog shows.
    std::shared_ptr<StringDynProperty> alias;
    DynPropertyList list;
    // Empty unless a test fills it in, which leaves the general tab first.
    std::optional<GroupPriorities> priorities;
    int didChange = 0;
};

// Supplies the data folder in which the reset test looks for the user file.
class PropertiesViewControllerTest : public test::PropertyFolders {};

std::filesystem::path dialogPictureFolder() {
    const std::filesystem::path folder = test::artefactFolder("properties");
    return folder;
}

TEST_F(PropertiesViewControllerTest, ResetsAndSetAsDefaultGoThroughTheManagerAndRebuildTheTabs) {
    dialogApplication();
    auto holder = std::make_shared<KindsHolder>();
    PropertyManager{}.restoreProperties(*holder, nullptr); // the factory file: "Desk"
    PropertiesViewController dialog;
    dialog.setPropertyHolder(holder);
    ASSERT_EQ(dialog.tabView()->count(), 2);
    // The alias sits on tab 0, so tab 1 is chosen here to show that a rebuild brings the selection
    // back instead of falling to the first tab.
    dialog.tabView()->setCurrentIndex(1);
    // Looks the field up on each call, since every rebuild replaces the page and a kept pointer
    // would dangle. A missing field gives a text that fails the comparison readably.
    const auto fieldText = [&] {
        auto* field = dialog.tabView()->widget(0)->findChild<QLineEdit*>("property.alias");
        return field != nullptr ? field->text().toStdString() : std::string("no field");
    };

    // One action with the value and user file expected after it; typed is put into the alias
    // beforehand.
    struct Step {
        const char* name;
        std::string typed; // set before the action
        std::function<void()> action;
        std::string value;
        bool userFile;
    };
    // The order is part of the test. The first step needs the user file to be absent, the second
    // writes it, and the last two find it there with "Mine" inside.
    const Step steps[] = {
        {"user defaults without a user file fall back to the factory file", "Typed",
         [&] { dialog.resetSelected(1); }, "Desk", false},
        {"set as default writes the user file", "Mine", [&] { dialog.defaultButtonClicked(); }, "Mine", true},
        {"user defaults read the user file", "Other", [&] { dialog.resetSelected(1); }, "Mine", true},
        {"factory defaults skip the user file", "Other", [&] { dialog.resetSelected(2); }, "Desk", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // In the three reset steps the typed value differs from the expected one, so an action
        // that did nothing would fail. In the second step they are equal, and the file is what
        // shows the effect.
        holder->alias->setValue(step.typed);
        step.action();
        EXPECT_EQ(holder->alias->value(), step.value);
        EXPECT_EQ(fieldText(), step.value) << "the rebuilt page shows the holder's value";
        // The last step still expects the file: going back to factory values does not delete the
        // user's defaults.
        EXPECT_EQ(std::filesystem::exists(data / "UserProperties" / "PropertiesKindsHolder.json"),
                  step.userFile);
        EXPECT_EQ(dialog.tabView()->currentIndex(), 1) << "the selected tab stays";
    }

    // The title item of the pull-down changes nothing and rebuilds nothing.
    QWidget* page = dialog.tabView()->widget(0);
    // Neither "Desk" nor "Mine", so a reset of either sort would show.
    holder->alias->setValue("Kept");
    dialog.resetMenu()->actions().at(0)->trigger();
    EXPECT_EQ(holder->alias->value(), "Kept");
    // The same page object as before means that no rebuild took place.
    EXPECT_EQ(dialog.tabView()->widget(0), page);

    // A property that asks for a reload gets fresh tabs.
    holder->list.pop_back();
    // The property reaches its reload delegate through lock() and does not own it. With the colour
    // row gone, only the general group is left to make a tab.
    holder->alias->reloadDelegate.lock()->reloadProperties();
    EXPECT_EQ(dialog.tabView()->count(), 1);

    dialog.show();
    dialog.close();
    EXPECT_EQ(holder->didChange, 1) << "closing tells the holder once";
    // The dialog must not keep the holder alive. If it did, the calls below would find the rows
    // again and one tab would remain.
    holder.reset();
    dialog.resetSelected(2);
    dialog.reloadTabs();
    EXPECT_EQ(dialog.tabView()->count(), 0) << "a holder that went away leaves no tabs";
}

TEST_F(PropertiesViewControllerTest, TabsFollowTheGroupPrioritiesAndTheBranding) {
    dialogApplication();
    auto holder = std::make_shared<KindsHolder>();
    // Without priorities the general tab comes first, as the reset test relies on; 1001 moves
    // colors ahead of it.
    holder->priorities = GroupPriorities{{EPropertyGroupID::colors, 1001}};
    PropertiesViewController dialog;
    dialog.setPropertyHolder(holder);
    ASSERT_EQ(dialog.tabView()->count(), 2);
    auto* first = dynamic_cast<PropertyTabViewController*>(dialog.tabView()->widget(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tabCategory, EPropertyGroupID::colors);
    // The eleven rows less the one in the colors group.
    EXPECT_EQ(dialog.tabDictionary().at(EPropertyGroupID::general).size(), 10u);

    // A row of a chart trading layout that the branding forbids is left out.
    auto& branding = KXBrandingSettings::shared();
    // The branding object is shared by the whole program, so its list is saved here and put back
    // below.
    const std::vector<ViewInfoData> forbidden = branding.forbiddenViews;
    branding.forbiddenViews = {ViewInfoData::chartBuyAskSellBid};
    for (ViewInfoData layout : {ViewInfoData::chartBuyAskSellBid, ViewInfoData::chartBuyBidSellAsk}) {
        // The key is the layout's own raw text, so the check at the end can tell which of the two
        // rows was kept.
        auto row =
            std::make_shared<BoolDynProperty>(true, DynProperty::Init{.key = std::string(rawValue(layout)),
                                                                      .groupID = EPropertyGroupID::general});
        row->viewInfo = layout;
        holder->list.push_back(row);
    }
    dialog.reloadTabs();
    // Put back as soon as the tabs are built, before an ASSERT can leave the test early.
    branding.forbiddenViews = forbidden;
    const DynPropertyList& general = dialog.tabDictionary().at(EPropertyGroupID::general);
    // Ten rows from the holder plus one of the two just added.
    ASSERT_EQ(general.size(), 11u);
    EXPECT_EQ(general.back()->key, "CHART_BUY_BID_SELL_ASK");

    dialog.applyAccessibilityIdentifiers();
    EXPECT_EQ(dialog.setAsDefaultButton()->objectName(), "SetAsDefaultBtn");
    EXPECT_EQ(dialog.resetPopUpButton()->objectName(), "ResetPopUpBtn");
    EXPECT_EQ(dialog.resetMenu()->actions().size(), 3);
}

// The WCAG formula: each channel is made linear and then weighted by how bright the eye finds it.
// The weights add up to 1, so black gives 0, white gives 1, and a mid grey of 0.5 gives about
// 0.21.
double relativeLuminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The order of the colours does not matter. Equal colours give 1, and black on white gives 1.05 /
// 0.05 = 21; the added 0.05 also keeps black from causing a division by zero.
double contrastRatio(const QColor& a, const QColor& b) {
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The shipped colour tables, not an empty bundle: a plain test.
TEST(PropertiesViewControllerPictures, EveryKindUnderBothThemes) {
    dialogApplication();
    // The shipped strings, as the application reads them.
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    const std::filesystem::path folder = dialogPictureFolder();
    QImage pictures[2];
    int index = 0;
    for (ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // Set together with the theme before the holder and dialog are made, so both are built
        // under the theme being pictured.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        // Used as constructed, with no defaults restored from files, so the pictures show the
        // values written in the class.
        auto holder = std::make_shared<KindsHolder>();
        PropertiesViewController dialog;
        dialog.setPropertyHolder(holder);
        dialog.resize(520, 460);
        dialog.show();
        // Lets the events queued by show() run, so that the grab finds the dialog laid out.
        QCoreApplication::processEvents();
        pictures[index] = dialog.grab().toImage();
        ASSERT_FALSE(pictures[index].isNull());
        const char* file =
            theme == ColorTheme::light ? "properties-dialog-light.png" : "properties-dialog-dark.png";
        pictures[index].save(QString::fromStdString((folder / file).string()));
        // Every field's text reads on its own base, and the page under the
        // rows takes the theme's settings colour.
        for (const QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
            // A translucent base would mix with whatever lies beneath it, and the contrast worked
            // out from the palette alone would mean nothing. The limit of 4.5 is the WCAG AA
            // minimum for normal text.
            if (field->isVisible() && field->palette().color(QPalette::Base).alpha() == 255) {
                EXPECT_GE(contrastRatio(field->palette().color(QPalette::Text),
                                        field->palette().color(QPalette::Base)),
                          4.5)
                    << field->metaObject()->className() << " " << field->objectName().toStdString();
            }
        }
        // The point is tied to the 520 by 460 size and to the number of rows: more rows on the
        // general tab could reach it, and it would then have to move.
        EXPECT_EQ(pictures[index].pixelColor(300, 380), Colors::shared().settingsBackground());
        // As drawn: the number field's text colour on the field's fill, right of its digits.
        auto* period = dialog.findChild<QWidget*>("property.period_numeric");
        ASSERT_NE(period, nullptr);
        // Thirty from the right edge at half height keeps clear of the short "14". The point is
        // mapped to the dialog because the picture covers all of it.
        const QPoint inside = period->mapTo(&dialog, QPoint(period->width() - 30, period->height() / 2));
        EXPECT_GE(contrastRatio(Colors::shared().textFieldTextColor(), pictures[index].pixelColor(inside)),
                  4.5);
        // The colour well shows the half of the theme in force.
        auto* well = dialog.tabView()->widget(0)->findChild<QWidget*>("property.color_color");
        ASSERT_NE(well, nullptr);
        // The well carries its colour in the palette's button role, so no pixel has to be read.
        EXPECT_EQ(well->palette().color(QPalette::Button),
                  theme == ColorTheme::light ? QColor(255, 220, 0) : QColor(0, 0, 128));
        dialog.close();
        ++index;
    }
    // Catches a theme switch that has no effect, which the checks inside the loop might let
    // through.
    EXPECT_NE(pictures[0], pictures[1]) << "the themes draw differently";
    // Clears the reader so that later tests do not inherit the dark one.
    installColorThemeReader({});
}

} // namespace
} // namespace quantelo
