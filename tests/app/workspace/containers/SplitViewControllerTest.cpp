/*
 * Builds trees of split panes by docking, closing and restoring, and compares each tree with a
 * short text that spells out its nesting. A node is empty, holds one container, or is split
 * between child nodes; docking against a leaf turns that leaf into a split, and closing a pane
 * folds the split away again. Containers are plain named widgets, found again by name because the
 * tree moves them between nodes. The record tests rebuild a tree from its stored form, with a
 * callback making each leaf's container.
 */
#include "../WorkspaceTestSupport.h"

#include "workspace/containers/SplitViewController.h"
#include "workspace/records/WindowObject.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// A tab container stand-in named by its letter.
QWidget* pane(const char* name) {
    auto* widget = new QWidget();
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// "a" for a leaf, "V[..]" side by side, "H[..]" one above the other, "-" empty.
std::string shape(const SplitViewController& node) {
    const std::vector<QWidget*> items = node.items();
    if (items.empty()) {
        return "-";
    }
    if (items.size() == 1 && dynamic_cast<SplitViewController*>(items.front()) == nullptr) {
        return items.front()->objectName().toStdString();
    }
    std::string text = node.vertical() ? "V[" : "H[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto* child = dynamic_cast<SplitViewController*>(items[i]);
        // The "!" marks a bare container placed directly in a split instead of in its own leaf; no
        // expected text contains one, so such a tree fails the comparison.
        text += (i > 0 ? "," : "") + (child ? shape(*child) : items[i]->objectName().toStdString() + "!");
    }
    return text + "]";
}

// The leaf that holds the named container.
SplitViewController* leafOf(SplitViewController& node, const char* name) {
    for (QWidget* item : node.items()) {
        if (auto* child = dynamic_cast<SplitViewController*>(item)) {
            if (SplitViewController* found = leafOf(*child, name)) {
                return found;
            }
        } else if (item->objectName() == QLatin1String(name)) {
            // The node directly around the container is the answer, the one to dock against or
            // remove from, rather than an outer split that also contains it.
            return &node;
        }
    }
    return nullptr;
}

QWidget* containerNamed(SplitViewController& node, const char* name) {
    for (QWidget* container : node.tabControllers()) {
        if (container->objectName() == QLatin1String(name)) {
            return container;
        }
    }
    return nullptr;
}

class SplitTest : public ::testing::Test {
protected:
    SplitTest() {
        root_.resize(800, 600);
        root_.show();
    }

    void dock(const char* name, const char* against, WindowEdge edge) {
        SplitViewController* leaf = against == nullptr ? &root_ : leafOf(root_, against);
        ASSERT_NE(leaf, nullptr) << against;
        leaf->insertController(pane(name), edge);
    }

    void close(const char* name) {
        QWidget* container = containerNamed(root_, name);
        ASSERT_NE(container, nullptr) << name;
        // Both lookups come before the removal, which reshapes the tree and detaches the
        // container; after that its name can no longer be found there, and this helper has to
        // delete it.
        leafOf(root_, name)->removeController(container);
        EXPECT_EQ(container->parentWidget(), nullptr) << name << " is left to its caller";
        delete container;
    }

    // Bound before root_ is constructed, because members are built in declaration order and a
    // QWidget needs the application to exist.
    QApplication& application_ = test::workspaceApplication();
    SplitViewController root_;
};

TEST_F(SplitTest, AnyEdgeFillsAnEmptyNode) {
    for (const WindowEdge edge : {WindowEdge::fullScreen, WindowEdge::up, WindowEdge::right,
                                  WindowEdge::bottom, WindowEdge::left, WindowEdge::exit}) {
        SplitViewController node;
        QWidget* container = pane("a");
        node.insertController(container, edge);
        EXPECT_EQ(node.items(), std::vector<QWidget*>{container}) << static_cast<int>(edge);
    }
}

TEST_F(SplitTest, DockingAgainstALeafSplitsItAtTheMiddle) {
    struct Row {
        WindowEdge edge;
        const char* expected;
        bool sideBySide;
    };
    for (const Row& row : {
             Row{WindowEdge::up, "H[b,a]", false},
             Row{WindowEdge::bottom, "H[a,b]", false},
             Row{WindowEdge::right, "V[a,b]", true},
             Row{WindowEdge::left, "V[b,a]", true},
             Row{WindowEdge::fullScreen, "a", false},
             Row{WindowEdge::exit, "a", false},
         }) {
        SplitViewController node;
        node.resize(800, 600);
        node.show();
        node.insertController(pane("a"), WindowEdge::left);
        // Held here because a refusing edge leaves the pane without a parent to delete it; on
        // acceptance release() hands it over.
        std::unique_ptr<QWidget> b(pane("b"));
        node.insertController(b.get(), row.edge);
        EXPECT_EQ(shape(node), row.expected) << static_cast<int>(row.edge);
        if (row.edge == WindowEdge::fullScreen || row.edge == WindowEdge::exit) {
            EXPECT_EQ(b->parentWidget(), nullptr) << "the caller keeps a refused container";
            continue;
        }
        b.release();
        // The divider at the middle of the former height or width.
        EXPECT_EQ(node.splitView()->sizes().front(), row.sideBySide ? 400 : 300)
            << static_cast<int>(row.edge);
    }
}

TEST_F(SplitTest, ClosingAPaneLetsItsSiblingTakeTheParentsPlace) {
    dock("a", nullptr, WindowEdge::left);
    dock("b", "a", WindowEdge::right);
    ASSERT_EQ(shape(root_), "V[a,b]");
    close("b");
    EXPECT_EQ(shape(root_), "a") << "one of two leaves";

    dock("b", "a", WindowEdge::right);
    dock("c", "b", WindowEdge::up);
    ASSERT_EQ(shape(root_), "V[a,H[c,b]]");
    // Removing a leaves the root with one child, H[c,b]. The root stays the same object and takes
    // over that child's panes and orientation, so V becomes H.
    close("a");
    EXPECT_EQ(shape(root_), "H[c,b]") << "an inner sibling hands up its children and orientation";

    close("c");
    close("b");
    EXPECT_EQ(shape(root_), "-") << "the root's only container";
}

TEST_F(SplitTest, AThreeLevelTreeRoundTripsThroughItsRecord) {
    dock("a", nullptr, WindowEdge::left);
    dock("b", "a", WindowEdge::right);
    dock("c", "b", WindowEdge::up);
    // Docking to the left of a splits a's own leaf, so a V sits inside a V and is not flattened
    // into V[d,a,H[c,b]].
    dock("d", "a", WindowEdge::left);
    ASSERT_EQ(shape(root_), "V[V[d,a],H[c,b]]");
    test::saveWorkspacePicture(root_, "split-three-levels.png");

    WindowObject record;
    root_.storeLayout(record, [](WindowObject& into, QWidget& container) {
        auto tab = std::make_shared<WindowObject>();
        tab->contentClassName = container.objectName().toStdString();
        into.tabs.push_back(tab);
    });
    ASSERT_EQ(record.subwindows.size(), 2u);
    EXPECT_TRUE(record.subwindows[0]->vertical) << "a child record carries its parent's orientation";
    // This is c's record: its parent split is H, so the flag is false although the record above it
    // says true.
    EXPECT_FALSE(record.subwindows[1]->subwindows[0]->vertical);

    // Through the file's text, as a restore reads it.
    const WindowObject reread = nlohmann::json(record).get<WindowObject>();
    SplitViewController rebuilt;
    rebuilt.restoreLayout(reread, [](const WindowObject& from) -> QWidget* {
        return from.tabs.empty() ? nullptr : pane(from.tabs.front()->contentClassName.c_str());
    });
    EXPECT_EQ(shape(rebuilt), "V[V[d,a],H[c,b]]");
}

// The panes come back with the shares they had: a narrow left pane beside
// a wide right one split one above the other (each node at least 200 points high).
TEST_F(SplitTest, ARebuiltTreeKeepsThePanesShares) {
    const auto leaf = [](const char* name, bool vertical, double width, double height) {
        auto record = std::make_shared<WindowObject>();
        record->vertical = vertical;
        auto tab = std::make_shared<WindowObject>();
        tab->contentClassName = name;
        record->tabs.push_back(tab);
        record->contentFrame = QRectF(0, 0, width, height);
        return record;
    };
    WindowObject record;
    auto right = std::make_shared<WindowObject>();
    // Since a record holds its parent's orientation, true puts this node beside a, and the false
    // on b and c stacks them.
    right->vertical = true;
    right->subwindows = {leaf("b", false, 900, 250), leaf("c", false, 900, 348)};
    record.subwindows = {leaf("a", true, 300, 600), right};
    // Through the file's text, as a restore reads it.
    const WindowObject reread = nlohmann::json(record).get<WindowObject>();
    SplitViewController rebuilt;
    rebuilt.restoreLayout(reread, [](const WindowObject& from) -> QWidget* {
        return from.tabs.empty() ? nullptr : pane(from.tabs.front()->contentClassName.c_str());
    });
    ASSERT_EQ(shape(rebuilt), "V[a,H[b,c]]");
    // The stored widths add up to 300 + 900 = 1200 and the heights to 250 + 348 = 598, so 1202 by
    // 600 leaves 2 over in each direction and the panes should come back at their stored sizes.
    rebuilt.resize(1202, 600);
    rebuilt.show();
    QApplication::processEvents();
    const QList<int> across = rebuilt.splitView()->sizes();
    ASSERT_EQ(across.size(), 2);
    EXPECT_NEAR(across[0], 300, 2);
    EXPECT_NEAR(across[1], 900, 2);
    const QList<int> down = leafOf(rebuilt, "b")->parentSplit()->splitView()->sizes();
    ASSERT_EQ(down.size(), 2);
    EXPECT_NEAR(down[0], 250, 2);
    EXPECT_NEAR(down[1], 348, 2);
}

TEST_F(SplitTest, ALeafWhoseContainerFailsStaysEmpty) {
    WindowObject record;
    auto left = std::make_shared<WindowObject>();
    auto right = std::make_shared<WindowObject>();
    left->vertical = right->vertical = true;
    // Only the left leaf gets a tab, so the callback returns null for the right one; that node
    // stays in the tree, empty, rather than folding the split.
    left->tabs.push_back(std::make_shared<WindowObject>());
    record.subwindows = {left, right};
    SplitViewController rebuilt;
    rebuilt.restoreLayout(
        record, [](const WindowObject& from) -> QWidget* { return from.tabs.empty() ? nullptr : pane("a"); });
    EXPECT_EQ(shape(rebuilt), "V[a,-]");
    EXPECT_GE(rebuilt.minimumHeight(), 200);
}

} // namespace
} // namespace quantelo
