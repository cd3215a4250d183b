#include "properties/model/CheckListDynProperty.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QCheckBox>

#include <gtest/gtest.h>

#include <thread>

namespace quantelo {
namespace {

QApplication& application() { return test::testApplication(); }

TEST(DynPropertyEditors, EditorsAreBuiltLazilyAndNeverDuringACopy) {
    application();
    std::vector<bool> told;
    auto property = std::make_shared<CheckListDynProperty>(
        true, "col.price", "Price", EPropertyGroupID::column, EPropertySubGroupID::general,
        [&told](bool on) { told.push_back(on); });
    EXPECT_EQ(property->innerView(), nullptr);

    // A stored value copied in builds nothing.
    auto stored = std::make_shared<CheckListDynProperty>(false, "col.price", "", EPropertyGroupID::column,
                                                         EPropertySubGroupID::general);
    PropertyObject object;
    object.keyValueProperties[property->storageKey()].dynProperty = stored;
    PropertyManager().applyPropertyObject(object, {property}, false);
    EXPECT_EQ(property->innerView(), nullptr);
    EXPECT_EQ(told, std::vector<bool>{false});

    auto* box = qobject_cast<QCheckBox*>(property->presentationView());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), "col.price_chB");
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(property->presentationView(), box) << "built once";

    property->setValue(true);
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false); // the user's click
    EXPECT_FALSE(property->value());
    EXPECT_EQ(told, (std::vector<bool>{false, true, false}));

    property->setEnable(false);
    EXPECT_FALSE(box->isEnabled());

    // Another thread may build and restore a list, never its editors.
    auto offThread = std::make_shared<CheckListDynProperty>(
        false, "col.size", "Size", EPropertyGroupID::column, EPropertySubGroupID::general);
    std::thread([&] {
        offThread->setValue(true);
        offThread->setEnable(false);
    }).join();
    EXPECT_EQ(offThread->innerView(), nullptr);
    EXPECT_TRUE(offThread->value());

    GroupDynProperty group({.key = "line"});
    EXPECT_EQ(group.presentationView(), nullptr) << "a group has no editor of its own";
}

} // namespace
} // namespace quantelo
