/*
 * Drives a KXOutlineView with an in-memory tree and checks the rows, cells, heights, selection and
 * settings that come out. A TreeDelegate owns the Node objects, whose addresses serve as the
 * view's items, and it counts or stores the view's calls so that tests can compare them
 * afterwards. A typical test attaches the delegate, calls showView so that layout and posted
 * events are done, then acts and inspects. Where a branch has opened and cells or positions matter
 * next, showView runs again first. Mouse input enters as synthetic events sent to the viewport,
 * and the last test saves pictures instead of asserting.
 */
#include "../TableTestSupport.h"

#include "controls/views/ColoredRectangleView.h"
#include "controls/views/DividerCellView.h"
#include "controls/views/EmptyContentView.h"
#include "properties/kinds/ColorDynProperty.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/small/KXOutlineView.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {
namespace {

// A tree of groups and leaves that counts every question.
struct Node {
    std::string name;
    bool group = false;
    // Held by pointer so that a node keeps its address while the vector grows; the view is handed
    // these addresses as items.
    std::vector<std::unique_ptr<Node>> children;
};

class TreeDelegate : public QObject, public KXOutlineDelegate {
public:
    // Builds two levels: TreeDelegate(2, 3) gives "Group 0" and "Group 1" with three leaves each,
    // the last named "Leaf 1.2". The defaults leave the root without children, which is an empty
    // table.
    explicit TreeDelegate(int groups = 0, int leaves = 0) {
        for (int g = 0; g < groups; ++g) {
            auto group = std::make_unique<Node>();
            group->name = "Group " + std::to_string(g);
            group->group = true;
            for (int l = 0; l < leaves; ++l) {
                auto leaf = std::make_unique<Node>();
                leaf->name = "Leaf " + std::to_string(g) + "." + std::to_string(l);
                group->children.push_back(std::move(leaf));
            }
            root.children.push_back(std::move(group));
        }
    }

    // A null item stands for the invisible root, so top-level questions take the same path as
    // those about a branch. Any other item must be the address of a Node, as the cast checks
    // nothing.
    Node& node(OutlineItem item) { return item ? *static_cast<Node*>(item) : root; }
    Node* group(int index) { return root.children[static_cast<std::size_t>(index)].get(); }

    int outlineNumberOfChildren(KXOutlineView&, OutlineItem item) override {
        // The map gains an entry at the first question about an item, so its size tells how many
        // different items were asked about and each value how often.
        ++childrenAsked[item];
        return static_cast<int>(node(item).children.size());
    }
    OutlineItem outlineChild(KXOutlineView&, int index, OutlineItem parent) override {
        ++childAsked[parent];
        return node(parent).children[static_cast<std::size_t>(index)].get();
    }
    // Reads the children directly and so leaves the counters alone. A group without leaves answers
    // false here.
    bool outlineIsItemExpandable(KXOutlineView&, OutlineItem item) override {
        return !node(item).children.empty();
    }
    QWidget* outlineViewForItem(KXOutlineView&, ColumnItem*, OutlineItem item) override {
        ++viewsMade;
        if (makeDividerCells) {
            auto* cell = new DividerCellView;
            // Divider and label are children of the cell, so Qt deletes them together with it.
            cell->verticalDivider = new ColoredRectangleView(cell);
            cell->labelView = new QLabel(QString::fromStdString(node(item).name), cell);
            return cell;
        }
        auto* label = new QLabel(QString::fromStdString(node(item).name));
        label->setFont(cellFont);
        return label;
    }
    void outlineWillDisplayView(KXOutlineView&, QWidget* view, ColumnItem*, OutlineItem) override {
        // Stored for counting and for comparing addresses; the delegate doesn't own these widgets.
        displayed.push_back(view);
    }
    std::string_view outlineCellKind(KXOutlineView&, ColumnItem*, OutlineItem) override { return kind; }
    bool outlineIsGroupItem(KXOutlineView&, OutlineItem item) override { return node(item).group; }
    void outlineDoubleClicked(KXOutlineView&, OutlineItem item) override { doubleClicked.push_back(item); }
    double outlineHeightOfRow(KXOutlineView&, OutlineItem) override { return height; }
    bool outlineShouldSelectItem(KXOutlineView&, OutlineItem item) override { return item != refused; }

    Node root;
    std::map<OutlineItem, int> childrenAsked;
    std::map<OutlineItem, int> childAsked;
    int viewsMade = 0;
    std::vector<QWidget*> displayed;
    std::vector<OutlineItem> doubleClicked;
    // Zero or less leaves the height to the view, which then picks its own from textHeight or the
    // 20 minimum.
    double height = 0;
    bool makeDividerCells = false;
    // Has to differ from the view's own font, since tests tell a restyled cell from an untouched
    // one by it.
    QFont cellFont{QStringLiteral("Serif"), 31};
    // Null refuses nothing, because no row has a null item.
    OutlineItem refused = nullptr;
    // Every cell's kind; empty: none kept.
    std::string kind;
};

void showView(KXOutlineView& view) {
    view.resize(320, 400);
    view.show();
    // Lays the rows out at once instead of waiting for Qt's delayed layout, so cells and their
    // geometry can be read as soon as this returns.
    view.outlineView()->doItemsLayout();
    QApplication::processEvents();
}

// The point is in the coordinates of the cell's parent, and callers use it as a viewport position.
// Without a cell it is (-1, -1), which lies outside the viewport.
QPoint rowCentre(KXOutlineView& view, OutlineItem item) {
    QWidget* cell = view.cellViewForItem(item);
    return cell ? cell->geometry().center() : QPoint(-1, -1);
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& at) {
    // The last button argument is the state after the event: on release the left button is no
    // longer held, so it is NoButton. sendEvent delivers synchronously, so callers can check the
    // outcome right away.
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void click(QWidget* target, const QPoint& at) {
    sendMouse(target, QEvent::MouseButtonPress, at);
    sendMouse(target, QEvent::MouseButtonRelease, at);
}

// Follows the order in which Qt reports a real double click: press, release, double click,
// release.
void doubleClick(QWidget* target, const QPoint& at) {
    click(target, at);
    sendMouse(target, QEvent::MouseButtonDblClick, at);
    sendMouse(target, QEvent::MouseButtonRelease, at);
}

TEST(KXOutlineViewTest, WithoutDelegateTheTreeIsEmptyUnderItsCover) {
    test::tablesApplication();
    // Declared before the delegates and therefore destroyed after them, so the view's teardown
    // runs with its last delegate already gone.
    KXOutlineView view;
    showView(view);
    QAbstractItemModel* model = view.outlineView()->model();
    EXPECT_EQ(model->rowCount({}), 0);
    EXPECT_FALSE(model->hasChildren({}));
    EXPECT_TRUE(view.emptyContentView()->isVisible());
    EXPECT_DOUBLE_EQ(view.heightOfRow(nullptr), std::max(20.0, view.textHeight));
    EXPECT_EQ(view.viewForCell(0, nullptr), nullptr);
    view.doubleClickAt(QPoint(10, 10)); // nobody to tell, nothing happens
    view.selectItem(nullptr);
    EXPECT_TRUE(view.selectedItems().empty());

    // A delegate with rows lifts the cover; one with none puts it back.
    TreeDelegate delegate(2, 3);
    view.setDelegate(&delegate, &delegate);
    EXPECT_FALSE(view.emptyContentView()->isVisible());
    TreeDelegate empty;
    view.setDelegate(&empty, &empty);
    EXPECT_TRUE(view.emptyContentView()->isVisible());
}

// Only the top level decides the cover: an open branch without rows (still
// waiting for them) leaves the rows in sight.
TEST(KXOutlineViewTest, AnOpenEmptyBranchLeavesTheCoverDown) {
    test::tablesApplication();
    // Calls a group expandable even when it has no leaves; the base class would answer false and
    // the branch could not stand open and empty.
    struct OpenGroups : TreeDelegate {
        using TreeDelegate::TreeDelegate;
        bool outlineIsItemExpandable(KXOutlineView&, OutlineItem item) override { return node(item).group; }
    };
    KXOutlineView view;
    showView(view);
    OpenGroups delegate(2, 0);
    view.setDelegate(&delegate, &delegate);
    view.expandItem(delegate.group(0));
    QAbstractItemModel& model = *view.outlineView()->model();
    EXPECT_TRUE(view.isItemExpanded(delegate.group(0)));
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_FALSE(view.emptyContentView()->isVisible());
}

TEST(KXOutlineViewTest, RowHeightsFollowDelegateThenTextHeightUnlessNative) {
    test::tablesApplication();
    struct Case {
        double asked;
        double textHeight;
        bool native;
        double expected;
    };
    // Fields are asked, textHeight, native, expected. With nothing asked, the larger of 20 and
    // textHeight wins: 12 gives 20, 31 gives 31. Native mode ignores textHeight, so 31 falls back
    // to 20. A negative height counts as not asked, and a positive one such as 35 wins in both
    // modes.
    for (const Case& c : {Case{0, 12, false, 20}, Case{0, 31, false, 31}, Case{0, 31, true, 20},
                          Case{-4, 31, false, 31}, Case{35, 31, false, 35}, Case{35, 12, true, 35}}) {
        KXOutlineView view;
        TreeDelegate delegate(1, 1);
        delegate.height = c.asked;
        view.textHeight = c.textHeight;
        view.useNativeFont = c.native;
        view.setDelegate(&delegate, &delegate);
        EXPECT_DOUBLE_EQ(view.heightOfRow(delegate.group(0)), c.expected) << c.asked << " " << c.textHeight;
    }
}

TEST(KXOutlineViewTest, NativeCellsReachTheScreenUnchangedButAreStillAnnounced) {
    test::tablesApplication();
    for (const bool native : {false, true}) {
        KXOutlineView view;
        view.useNativeFont = native;
        TreeDelegate delegate(2, 2);
        view.setDelegate(&delegate, &delegate);
        showView(view);
        auto* label = qobject_cast<QLabel*>(view.cellViewForItem(delegate.group(1)));
        ASSERT_NE(label, nullptr);
        // Exactly one of the two fonts must match: the delegate's in native mode, the view's
        // otherwise.
        EXPECT_EQ(label->font() == delegate.cellFont, native);
        EXPECT_EQ(label->font() == view.font, !native);
        // Both groups are collapsed, so two rows mean two announcements, in native mode as well.
        EXPECT_EQ(delegate.displayed.size(), 2u);
        EXPECT_EQ(delegate.displayed.back() == label || delegate.displayed.front() == label, true);
    }
}

// Cells of a kind are kept across reloads and refilled, in the view's look;
// cells of no kind, or of another delegate, are never shown again.
TEST(KXOutlineViewTest, ReloadsRefillTheCellsOfAKind) {
    test::tablesApplication();
    KXOutlineView view;
    TreeDelegate plain(2, 2);
    view.setDelegate(&plain, &plain);
    showView(view);
    const int plainMade = plain.viewsMade;
    // QPointer turns null when the widget is deleted, which lets the test see that the old cell is
    // gone once reloadData has returned.
    QPointer<QWidget> plainCell = view.cellViewForItem(plain.group(0));
    view.reloadData();
    EXPECT_EQ(plain.viewsMade, 2 * plainMade);
    EXPECT_TRUE(plainCell.isNull());

    TreeDelegate kept(2, 2);
    kept.kind = "label";
    view.setDelegate(&kept, &kept);
    showView(view);
    const int made = kept.viewsMade;
    ASSERT_GT(made, 0);
    for (int group = 0; group < 2; ++group) {
        QWidget* cell = view.cellViewForItem(kept.group(group));
        ASSERT_NE(cell, nullptr);
        // Spoils the look on purpose: a reused cell that came back without restyling would still
        // carry this font after the reload.
        cell->setFont(kept.cellFont);
    }
    const QPointer<QWidget> first = view.cellViewForItem(kept.group(0));
    const std::size_t shown = kept.displayed.size();
    view.reloadData();
    QApplication::processEvents();
    EXPECT_EQ(kept.viewsMade, made) << "no new cell";
    // One announcement for each of the two collapsed groups, although no cell was made for them.
    EXPECT_EQ(kept.displayed.size(), shown + 2) << "each row announced again";
    QWidget* again = view.cellViewForItem(kept.group(0));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->font(), view.font) << "restyled as a new cell";
    // Rows closing give their cells back; opening shows them again.
    view.outlineView()->expandAll();
    QApplication::processEvents();
    // Counted with all six rows open, so closing and reopening them must be served entirely from
    // the kept cells.
    const int opened = kept.viewsMade;
    view.outlineView()->collapseAll();
    QApplication::processEvents();
    view.outlineView()->expandAll();
    QApplication::processEvents();
    EXPECT_EQ(kept.viewsMade, opened);

    TreeDelegate other(1, 0);
    // The same kind as before, to show that kept cells are not shared between delegates that use
    // equal names.
    other.kind = "label";
    view.setDelegate(&other, &other);
    showView(view);
    EXPECT_TRUE(first.isNull()) << "a cell of the old delegate";
    EXPECT_EQ(other.viewsMade, 1);
}

TEST(KXOutlineViewTest, DividersNeverShowInTheLastColumnOrInGroupRows) {
    test::tablesApplication();
    KXOutlineView view;
    // Joins the view's main column, which makes column 1 the last one and column 0 the only place
    // where a divider may show.
    view.addColumn(std::make_shared<ColumnItem>("second", "Second", 100));
    TreeDelegate delegate(1, 2);
    delegate.makeDividerCells = true;
    view.setDelegate(&delegate, &delegate);
    showView(view);
    view.expandItem(delegate.group(0));
    showView(view);
    OutlineItem leaf = delegate.group(0)->children[0].get();
    struct Case {
        OutlineItem item;
        int column;
        bool shown;
    };
    for (const Case& c : {Case{leaf, 0, true}, Case{leaf, 1, false}, Case{delegate.group(0), 0, false},
                          Case{delegate.group(0), 1, false}}) {
        auto* cell = qobject_cast<DividerCellView*>(view.cellViewForItem(c.item, c.column));
        ASSERT_NE(cell, nullptr);
        // isHidden reports the divider's own state, whereas isVisible would also depend on whether
        // its parents are on screen.
        EXPECT_EQ(!cell->verticalDivider->isHidden(), c.shown) << c.column;
        EXPECT_EQ(cell->labelView->font(), view.font);
    }
}

TEST(KXOutlineViewTest, SelectItemAddsOnlyRowsOnScreenOrScrolledAway) {
    test::tablesApplication();
    KXOutlineView view;
    TreeDelegate delegate(3, 4);
    view.setDelegate(&delegate, &delegate);
    showView(view);
    Node stranger;
    OutlineItem hidden = delegate.group(1)->children[2].get();
    view.selectItem(&stranger);
    view.selectItem(hidden); // in a collapsed branch
    EXPECT_TRUE(view.selectedItems().empty());

    // This selection must survive the later selectItem(hidden), which adds to it. The same hidden
    // item was ignored earlier, as selecting does not open its branch.
    view.selectItem(delegate.group(0));
    view.expandItem(delegate.group(1));
    view.selectItem(hidden);
    EXPECT_EQ(view.selectedItems(), (std::vector<OutlineItem>{delegate.group(0), hidden}));

    // The user's clicks ask the delegate; a refused row stays unselected.
    view.outlineView()->clearSelection();
    delegate.refused = delegate.group(2);
    // Opening group 1 pushed group 2 down by four rows, so the layout must be current before
    // rowCentre is used for the clicks.
    showView(view);
    click(view.outlineView()->viewport(), rowCentre(view, delegate.group(2)));
    EXPECT_TRUE(view.selectedItems().empty());
    click(view.outlineView()->viewport(), rowCentre(view, delegate.group(0)));
    EXPECT_EQ(view.selectedItems(), std::vector<OutlineItem>{delegate.group(0)});
}

TEST(KXOutlineViewTest, DoubleClicksReachTheDelegateOnlyOnRows) {
    test::tablesApplication();
    KXOutlineView view;
    TreeDelegate delegate(2, 0);
    view.setDelegate(&delegate, &delegate);
    showView(view);
    doubleClick(view.outlineView()->viewport(), rowCentre(view, delegate.group(1)));
    // Lands below the two rows, on empty viewport, and must not add an entry.
    doubleClick(view.outlineView()->viewport(), QPoint(20, 300));
    EXPECT_EQ(delegate.doubleClicked, std::vector<OutlineItem>{delegate.group(1)});
}

TEST(KXOutlineViewTest, ABigTreeIsAskedOnlyForTheOpenedBranch) {
    test::tablesApplication();
    KXOutlineView view;
    // 300,000 leaves in total, so any walk over the whole tree would show in the counters.
    TreeDelegate delegate(6, 50000);
    view.setDelegate(&delegate, &delegate);
    showView(view);
    // The single entry is the null root: showing collapsed groups must not ask how many children
    // they have.
    EXPECT_EQ(delegate.childrenAsked.size(), 1u);
    EXPECT_EQ(delegate.childAsked[nullptr], 6);
    view.expandItem(delegate.group(3));
    showView(view);
    EXPECT_EQ(delegate.childrenAsked.size(), 2u);
    EXPECT_EQ(delegate.childrenAsked.count(delegate.group(3)), 1u);
    // Checked before the lookup by group below, because operator[] would itself add a missing
    // entry.
    EXPECT_EQ(delegate.childAsked.size(), 2u);
    // Each child of the opened branch once: none asked again, none skipped.
    EXPECT_EQ(delegate.childAsked[delegate.group(3)], 50000);
    // Cells only for the rows on screen.
    EXPECT_LT(delegate.viewsMade, 60);
    EXPECT_TRUE(view.isItemExpanded(delegate.group(3)));
    EXPECT_FALSE(view.isItemExpanded(delegate.group(2)));
}

TEST(KXOutlineViewTest, SettingsListTheLookThenTheColumnsAndOutliveNoView) {
    test::tablesApplication();
    auto view = std::make_unique<KXOutlineView>();
    DynPropertyList properties = view->getProperties();
    std::vector<std::string> keys;
    for (const auto& property : properties) {
        // Entries without a key become empty strings, so they still hold their place in the
        // expected order.
        keys.push_back(property->key.value_or(""));
    }
    // Must stop the test when there are fewer than eight keys, since begin() + 8 would then run
    // past the end.
    ASSERT_GE(keys.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 8),
              (std::vector<std::string>{"", "property.gridShow", "", "property.backgroundColors",
                                        "property.gridColors", "property.columnsHeaderColors",
                                        "property.rowColors", "property.selectedColors"}));
    EXPECT_EQ(properties[1]->priority, 900);
    EXPECT_GT(properties.size(), 8u); // the main column's own settings follow
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(properties[i]->groupID, EPropertyGroupID::general) << i;
    }
    // Index 4 is the "property.gridColors" entry in the order compared above; the unchecked cast
    // relies on that.
    auto& gridColors = static_cast<ColorDynProperty&>(*properties[4]);
    gridColors.setValue(KXColor(QColor(1, 2, 3)));
    EXPECT_EQ(view->gridColor(), QColor(1, 2, 3));
    view.reset();
    gridColors.setValue(KXColor(QColor(4, 5, 6))); // the view is gone: nothing to do
}

TEST(KXOutlineViewTest, PicturesOfGroupRowsAndTheCover) {
    test::tablesApplication();
    const auto folder = test::tablesArtefactFolder();
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The reader is kept beyond this statement, so it captures the theme by value. Reader and
        // theme are both set before the view is built.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        const char* suffix = theme == ColorTheme::light ? "light" : "dark";
        KXOutlineView view;
        TreeDelegate delegate(3, 4);
        delegate.makeDividerCells = true;
        view.setDelegate(&delegate, &delegate);
        showView(view);
        view.expandItem(delegate.group(0));
        // Works only after the expandItem above, as a leaf in a collapsed branch is not selected.
        view.selectItem(delegate.group(0)->children[1].get());
        showView(view);
        view.grab().save(
            QString::fromStdString((folder / ("outline-groups-" + std::string(suffix) + ".png")).string()));

        // Gets no delegate, so it has no rows and the cover with its label stays up for the
        // picture.
        KXOutlineView empty;
        empty.emptyContentView()->emptyLabel()->setText(QStringLiteral("No indicators"));
        showView(empty);
        empty.grab().save(
            QString::fromStdString((folder / ("outline-cover-" + std::string(suffix) + ".png")).string()));
    }
    // The reader and the applied theme outlast the views, so light is put back for whatever runs
    // next in the process.
    installColorThemeReader([] { return ColorTheme::light; });
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
