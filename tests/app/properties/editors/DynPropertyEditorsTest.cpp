#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>
#include <string>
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
    // Its editor, built later, takes the flag written meanwhile.
    QWidget* late = offThread->presentationView();
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->isEnabled());

    GroupDynProperty group({.key = "line"});
    EXPECT_EQ(group.presentationView(), nullptr) << "a group has no editor of its own";
}

// A property made on the stack, not owned by a shared pointer, still changes
// and shows its value in an editor; the editor's reports go nowhere.
TEST(DynPropertyEditors, APropertyOwnedByNoSharedPointerGetsAnEditor) {
    application();
    std::vector<bool> told;
    BoolDynProperty flag(false, DynProperty::Init{.key = "stack.flag"},
                         [&told](bool on) { told.push_back(on); });
    EXPECT_NO_THROW(flag.tap(true));
    EXPECT_TRUE(flag.value());
    auto* editor = flag.presentationView();
    ASSERT_NE(editor, nullptr);
    auto* box = editor->findChild<QCheckBox*>();
    if (box == nullptr) {
        box = qobject_cast<QCheckBox*>(editor);
    }
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    EXPECT_NO_THROW(box->click());
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

// Settings lists are made by the dozen and mostly never shown: telling an
// entry what it already is builds no editor; a change still does.
TEST(DynPropertyEditors, AnUnchangedEnableOrShowBuildsNoEditor) {
    application();
    auto entry = std::make_shared<CheckListDynProperty>(true, "col.price", "Price", EPropertyGroupID::column,
                                                        EPropertySubGroupID::general);
    entry->setEnable(true);
    EXPECT_EQ(entry->innerView(), nullptr);
    entry->setEnable(false);
    ASSERT_NE(entry->innerView(), nullptr) << "a change pushes the flag into a new editor";
    EXPECT_FALSE(entry->innerView()->isEnabled());
    entry->setEnable(false);
    EXPECT_FALSE(entry->innerView()->isEnabled());
    entry->setEnable(true);
    EXPECT_TRUE(entry->innerView()->isEnabled());

    auto colour =
        std::make_shared<ColorDynProperty>(KXColor(QColor(Qt::red)), "property.color", "Back", std::nullopt,
                                           EPropertyGroupID::general, EPropertySubGroupID::general);
    auto pair = std::make_shared<ColorDoubleDynProperty>(
        KXColor(QColor(Qt::white)), KXColor(QColor(Qt::black)), "property.cells", "Back", "Text",
        std::nullopt, EPropertyGroupID::general, EPropertySubGroupID::general);
    for (DynProperty* shown :
         {static_cast<DynProperty*>(colour.get()), static_cast<DynProperty*>(pair.get())}) {
        SCOPED_TRACE(shown->className());
        shown->setHidden(false);
        EXPECT_EQ(shown->innerView(), nullptr) << "already shown";
        shown->setHidden(true);
        EXPECT_EQ(shown->innerView(), nullptr);
        shown->setHidden(false);
        EXPECT_NE(shown->innerView(), nullptr) << "becoming visible ensures the editor";
    }
}

// A row made in the panel that places it is never a window of its own
// (shown as one, it was laid out as a window and kept that minimum in the
// panel), titled or not: it shows in the panel at once, unless its property
// is hidden, and so does its editor made again into a new row.
TEST(DynPropertyEditors, ALabeledRowMadeInItsPanelShowsThereAndNeverAsAWindow) {
    application();
    QWidget panel;
    auto* rows = new QVBoxLayout(&panel);
    panel.show();
    const auto shownWindows = [] {
        int shown = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            shown += widget->isVisible() ? 1 : 0;
        }
        return shown;
    };
    const int before = shownWindows();
    struct Case {
        const char* title;
        Qt::Orientation orientation;
        bool hidden;
    };
    for (const Case& one : {Case{"Price", Qt::Vertical, false}, Case{"Price", Qt::Horizontal, false},
                            Case{nullptr, Qt::Vertical, false}, Case{"Price", Qt::Vertical, true}}) {
        SCOPED_TRACE(std::string(one.title ? one.title : "untitled") +
                     (one.orientation == Qt::Vertical ? " vertical" : " horizontal") +
                     (one.hidden ? " hidden" : ""));
        auto property = std::make_shared<CheckListDynProperty>(
            true, "col.price", one.title ? std::optional<std::string>(one.title) : std::nullopt,
            EPropertyGroupID::column, EPropertySubGroupID::general);
        property->setHidden(one.hidden);
        for (int made = 1; made <= 2; ++made) {
            QWidget* row = property->makeLabeledView(one.orientation, 80, 80, &panel);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->window(), &panel) << "made " << made;
            EXPECT_EQ(shownWindows(), before) << "no window of its own, made " << made;
            rows->addWidget(row);
            QCoreApplication::processEvents();
            EXPECT_EQ(row->isVisible(), !one.hidden) << "made " << made;
            // The panel's next build takes the editor out of its row first.
            rows->removeWidget(row);
            property->presentationView()->setParent(nullptr);
            if (row != property->presentationView()) {
                delete row;
            }
        }
    }
}

} // namespace
} // namespace quantelo
