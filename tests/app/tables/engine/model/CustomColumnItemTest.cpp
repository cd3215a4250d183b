/*
 * Checks that a column's colour settings write into the column, report to its delegate, do nothing
 * once it is gone, and are stored apart for each column. Each test builds a column with
 * depthColumn, takes its properties and unwraps their one group with membersOf. Colours are then
 * set through the property inside, or its storage key is read.
 */
#include "../../TableTestSupport.h"

#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "properties/model/PropertyObject.h"
#include "tables/engine/model/ColumnItemDelegate.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <QObject>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// One object serves as both arguments of setColumnItemDelegate, hence the two bases. The pointers
// are kept in call order for comparison and are not followed.
class AppearanceListener : public QObject, public ColumnItemDelegate {
public:
    void columnAppearanceDidChange(ColumnItem& column) override { changed.push_back(&column); }
    std::vector<ColumnItem*> changed;
};

std::shared_ptr<CustomColumnItem> depthColumn(const char* identifier, bool hideTextColor) {
    auto column = std::make_shared<CustomColumnItem>(identifier, std::string(identifier) + " title", 80);
    column->hideTextColor = hideTextColor;
    column->backgroundColor = KXColor(QColor(10, 20, 30));
    column->textColor = KXColor(QColor(200, 200, 200));
    return column;
}

// Gives a reference into the group, so the caller has to keep the properties alive while using it.
// A first property of another type fails the test but still yields a valid, empty list.
const DynPropertyList& membersOf(const DynPropertyList& properties) {
    EXPECT_EQ(properties.size(), 1U);
    const auto* group = dynamic_cast<const GroupDynProperty*>(properties.front().get());
    EXPECT_NE(group, nullptr);
    static const DynPropertyList none;
    return group != nullptr ? group->properties : none;
}

TEST(CustomColumnItemTest, AColumnWithoutItsTextColourOffersOneWell) {
    test::tablesApplication();
    AppearanceListener listener;
    auto column = depthColumn("BID_SIZE", true);
    column->setColumnItemDelegate(&listener, &listener);
    const DynPropertyList properties = column->getProperties();
    EXPECT_EQ(properties.front()->key, "BID_SIZE");
    EXPECT_EQ(properties.front()->label(), "BID_SIZE title");
    EXPECT_EQ(properties.front()->groupID, EPropertyGroupID::column);
    const DynPropertyList& members = membersOf(properties);
    ASSERT_EQ(members.size(), 2U);
    EXPECT_NE(dynamic_cast<LabelDynProperty*>(members[0].get()), nullptr);
    auto* well = dynamic_cast<ColorDynProperty*>(members[1].get());
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->key, "property.columnColors");
    // The one well writes the background alone: the text colour stays at the 200, 200, 200 set by
    // depthColumn, and the one change brings one call to the listener.
    well->setValue(KXColor(QColor(Qt::red)));
    EXPECT_EQ(column->backgroundColor.light, QColor(Qt::red));
    EXPECT_EQ(column->textColor.light, QColor(200, 200, 200));
    EXPECT_EQ(listener.changed, std::vector<ColumnItem*>{column.get()});

    // Both colours when the text colour is the user's.
    auto both = depthColumn("PRICE", false);
    // Held in a named list because pair refers into its group; a temporary list could take the
    // group with it before the next lines read it.
    const DynPropertyList bothProperties = both->getProperties();
    const DynPropertyList& pair = membersOf(bothProperties);
    ASSERT_EQ(pair.size(), 2U);
    auto* wells = dynamic_cast<ColorDoubleDynProperty*>(pair[1].get());
    ASSERT_NE(wells, nullptr);
    wells->setValue2(KXColor(QColor(Qt::blue)));
    EXPECT_EQ(both->textColor.light, QColor(Qt::blue));
}

TEST(CustomColumnItemTest, AColourAfterTheColumnsRemovalDoesNothing) {
    test::tablesApplication();
    AppearanceListener listener;
    auto column = depthColumn("ASK_SIZE", false);
    column->setColumnItemDelegate(&listener, &listener);
    const DynPropertyList properties = column->getProperties();
    const std::weak_ptr<CustomColumnItem> gone = column;
    // This is the last owner in the test, so the column can expire only if the properties hold no
    // owning pointer to it.
    column.reset();
    // The settings do not keep the column alive, and tell no one of it.
    ASSERT_TRUE(gone.expired());
    auto* wells = dynamic_cast<ColorDoubleDynProperty*>(membersOf(properties)[1].get());
    ASSERT_NE(wells, nullptr);
    wells->setValue1(KXColor(QColor(Qt::green)));
    wells->setValue2(KXColor(QColor(Qt::blue)));
    wells->setValue1(std::nullopt);
    EXPECT_TRUE(listener.changed.empty());
}

TEST(CustomColumnItemTest, TwoColumnsStoreTheirColoursInTwoNestedObjects) {
    test::tablesApplication();
    auto bid = depthColumn("BID_SIZE", false);
    auto ask = depthColumn("ASK_SIZE", true);
    DynPropertyList list = bid->getProperties();
    const DynPropertyList more = ask->getProperties();
    list.insert(list.end(), more.begin(), more.end());
    // bid offers two wells and ask one, yet their storage keys are equal. In one flat object the
    // two columns would share a single entry; a nested object for each group keeps them apart.
    const std::string colours = membersOf(more)[1]->storageKey();
    EXPECT_EQ(colours, membersOf(DynPropertyList{list[0]})[1]->storageKey()) << "one key for both columns";
    PropertyManager manager;
    PropertyObject object;
    ASSERT_TRUE(manager.makePropertyObject(list, object));
    ASSERT_EQ(object.keyObjectProperties.size(), 2U);
    std::vector<std::string> nestedKeys;
    for (const auto& [key, nested] : object.keyObjectProperties) {
        nestedKeys.push_back(key);
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(nested->keyValueProperties.count(colours), 1U) << key;
    }
    // ask comes first though it was added last, so the nested objects are not walked in list
    // order.
    EXPECT_EQ(nestedKeys, (std::vector<std::string>{list[1]->storageKey(), list[0]->storageKey()}));
}

} // namespace
} // namespace quantelo
