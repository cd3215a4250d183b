#include "workspace/panel/PropertyTabViewController.h"

#include "../WorkspaceTestSupport.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/GroupDynProperty.h"

#include <QBoxLayout>
#include <QImage>
#include <QItemSelectionModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

std::shared_ptr<StringDynProperty> textRow(const std::string& key, int priority = 1000,
                                           EPropertySubGroupID subGroup = EPropertySubGroupID::general,
                                           bool titled = true) {
    DynProperty::Init init;
    init.key = key;
    init.label = key;
    init.subGroupId = subGroup;
    auto property = std::make_shared<StringDynProperty>(key, std::move(init));
    property->priority = priority;
    if (!titled) {
        property->title.reset();
    }
    return property;
}

std::vector<std::string> keysOf(const DynPropertyList& properties) {
    std::vector<std::string> keys;
    for (const auto& property : properties) {
        keys.push_back(property->key.value_or(""));
    }
    return keys;
}

std::unique_ptr<PropertyTabViewController> loadedPage(DynPropertyList properties,
                                                      ControllerType type = ControllerType::settingsType) {
    test::workspaceApplication();
    auto page = std::make_unique<PropertyTabViewController>();
    page->type = type;
    page->dynProperties = std::move(properties);
    page->loadView();
    return page;
}

using Keys = std::vector<std::string>;

TEST(PropertyTabViewControllerTest, RowsGoByPriorityAndAreGroupedBySubGroup) {
    auto page = loadedPage({textRow("c", 10, EPropertySubGroupID::view), textRow("a", 20),
                            textRow("d", 10, EPropertySubGroupID::view), textRow("b", 20),
                            textRow("e", 30, EPropertySubGroupID::view)});
    // Higher first; equal priorities keep the order they came in.
    EXPECT_EQ(keysOf(page->dynProperties), (Keys{"e", "a", "b", "c", "d"}));
    EXPECT_EQ(keysOf(page->subGroupDictionary.at(EPropertySubGroupID::general)), (Keys{"a", "b"}));
    EXPECT_EQ(keysOf(page->subGroupDictionary.at(EPropertySubGroupID::view)), (Keys{"e", "c", "d"}));
    // Two sub-groups: the list stays and the first row's sub-group is shown.
    EXPECT_FALSE(page->leftColumn()->isHidden());
    EXPECT_EQ(keysOf(page->shownProperties()), (Keys{"e", "c", "d"}));
    EXPECT_EQ(keysOf(page->tableView->dynProperties()), (Keys{"e", "a", "b", "c", "d"}));
}

TEST(PropertyTabViewControllerTest, OneSubGroupOrNoneHidesTheList) {
    auto plain = loadedPage({textRow("a", 1), textRow("b", 5)});
    EXPECT_TRUE(plain->leftColumn()->isHidden());
    EXPECT_EQ(keysOf(plain->shownProperties()), (Keys{"b", "a"}));
    EXPECT_EQ(plain->scrollWidthConstant, 520);
    EXPECT_EQ(plain->stackWidthConstant, 520);

    auto empty = loadedPage({});
    EXPECT_TRUE(empty->leftColumn()->isHidden());
    EXPECT_TRUE(empty->shownProperties().empty());
    EXPECT_EQ(empty->scrollWidthConstant, 250);
    EXPECT_EQ(empty->stackWidthConstant, 250);
}

TEST(PropertyTabViewControllerTest, AGroupShowsItsOwnRowsAndASelectionReachesThePage) {
    auto group = std::make_shared<GroupDynProperty>(DynProperty::Init{.key = std::string("group")});
    group->priority = 2000;
    group->properties = {textRow("g2", 1), textRow("g1", 99)};
    auto checks = std::make_shared<CheckListDynProperty>(true, "checks", "checks", EPropertyGroupID::general,
                                                         EPropertySubGroupID::general);
    checks->properties = {textRow("c1")};
    auto plain = textRow("plain", 0);
    auto emptyGroup = std::make_shared<GroupDynProperty>(DynProperty::Init{.key = std::string("empty")});
    emptyGroup->priority = 5;

    auto page = loadedPage({plain, checks, emptyGroup, group});
    EXPECT_EQ(keysOf(page->dynProperties), (Keys{"group", "checks", "empty", "plain"}));
    // The group's rows in the group's own order, not re-sorted.
    EXPECT_EQ(keysOf(page->shownProperties()), (Keys{"g2", "g1"}));
    EXPECT_TRUE(page->tableView->selectAllContainer()->isHidden());

    // Picking rows in the list: a check list and a group show their rows, a
    // plain row changes nothing.
    QTableView* table = page->tableView->tableView();
    const auto pick = [table](int row) {
        table->selectionModel()->setCurrentIndex(
            table->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    pick(1);
    EXPECT_EQ(keysOf(page->shownProperties()), (Keys{"c1"}));
    pick(3);
    EXPECT_EQ(keysOf(page->shownProperties()), (Keys{"c1"}));
    pick(2);
    EXPECT_TRUE(page->shownProperties().empty());
    pick(0);
    EXPECT_EQ(keysOf(page->shownProperties()), (Keys{"g2", "g1"}));
}

TEST(PropertyTabViewControllerTest, WidthsFollowTheOwnersKind) {
    // A trading page whose group has no rows: the empty label column (23) is
    // raised to the minimum, then the trading editor and a gap are added.
    auto group = std::make_shared<GroupDynProperty>(DynProperty::Init{.key = std::string("group")});
    auto trading = loadedPage({group}, ControllerType::tradingPanelType);
    EXPECT_EQ(trading->calculateLabelWidth({}), 23);
    EXPECT_EQ(trading->scrollWidthConstant, 100 + 180 + 5);
    EXPECT_EQ(trading->stackWidthConstant, trading->scrollWidthConstant);

    // Labels the editors leave no room for are capped: the column stays
    // inside the stack width less the editor, less a margin.
    auto settings = loadedPage({});
    settings->stackWidth = 10;
    const double capped = settings->calculateLabelWidth({textRow("a"), textRow("a much longer label here")});
    EXPECT_LE(capped, 10 - 15);
    const double free =
        loadedPage({})->calculateLabelWidth({textRow("a"), textRow("a much longer label here")});
    EXPECT_GT(free, capped);
}

TEST(PropertyTabViewControllerTest, AnUntitledRowStaysHorizontalUnderVerticalLabels) {
    test::workspaceApplication();
    auto page = std::make_unique<PropertyTabViewController>();
    page->labelOrientation = Qt::Vertical;
    const auto titled = textRow("titled");
    const auto untitled = textRow("untitled", 1000, EPropertySubGroupID::general, false);
    page->dynProperties = {titled, untitled};
    page->loadView();
    QLayout* rows = page->rowStack()->layout();
    ASSERT_EQ(rows->count(), 2);
    // The titled row puts its caption above the editor; the untitled one is
    // the editor alone. Each is the view its property shows.
    QWidget* first = rows->itemAt(0)->widget();
    ASSERT_NE(first->layout(), nullptr);
    EXPECT_EQ(static_cast<QBoxLayout*>(first->layout())->direction(), QBoxLayout::TopToBottom);
    EXPECT_EQ(first, titled->showingView());
    EXPECT_EQ(rows->itemAt(1)->widget(), untitled->innerView());
    EXPECT_EQ(untitled->showingView(), untitled->innerView());

    // Hiding a shown property hides its row; a rebuild keeps the editors.
    titled->setHidden(true);
    EXPECT_TRUE(first->isHidden());
    page->rebuildViews({titled, untitled});
    EXPECT_NE(untitled->innerView(), nullptr);
    EXPECT_TRUE(titled->showingView()->isHidden());

    const QImage picture = page->grab().toImage();
    EXPECT_FALSE(picture.isNull());
}

} // namespace
} // namespace quantelo
