#pragma once

#include <string_view>

class QWidget;

namespace quantelo {

class ColumnItem;
class KXOutlineView;

// An item of the outline view's tree: the delegate's own node, which the view
// never reads; nullptr stands for the root (and for the placeholder child a
// view without delegate would hand out).
using OutlineItem = void*;

// Everything the outline view asks about its tree and tells about the user's
// actions. Items are asked for branch by branch, when a branch opens, never
// for the whole tree. The column argument is the view's column item, or none
// for a column that is not one. Main thread only.
class KXOutlineDelegate {
public:
    virtual ~KXOutlineDelegate() = default;

    // Whether the user may select the item; yes unless told otherwise.
    virtual bool outlineShouldSelectItem(KXOutlineView& /*view*/, OutlineItem /*item*/) { return true; }
    virtual void outlineSelectionDidChange(KXOutlineView& /*view*/) {}
    // The children of an item, or of the root for nullptr.
    virtual int outlineNumberOfChildren(KXOutlineView& view, OutlineItem item) = 0;
    virtual OutlineItem outlineChild(KXOutlineView& view, int index, OutlineItem parent) = 0;
    virtual bool outlineIsItemExpandable(KXOutlineView& view, OutlineItem item) = 0;
    // The cell of the item in the column; the view takes it over. None: an
    // empty cell.
    virtual QWidget* outlineViewForItem(KXOutlineView& view, ColumnItem* column, OutlineItem item) = 0;
    // Called for every cell about to show, with whatever view it has (also none).
    virtual void outlineWillDisplayView(KXOutlineView& view, QWidget* cellView, ColumnItem* column,
                                        OutlineItem item) = 0;
    // The kind of the item's cell in the column. A cell of a kind is kept
    // when its row goes (a reload, a scroll) and handed to a later row of the
    // same kind through outlineWillDisplayView alone, without
    // outlineViewForItem. Empty, unless told otherwise: a new cell per row.
    virtual std::string_view outlineCellKind(KXOutlineView& /*view*/, ColumnItem* /*column*/,
                                             OutlineItem /*item*/) {
        return {};
    }
    // A group row has no divider in its cells; no unless told otherwise.
    virtual bool outlineIsGroupItem(KXOutlineView& /*view*/, OutlineItem /*item*/) { return false; }
    // A double click on the item's row (never on the empty area below the rows).
    virtual void outlineDoubleClicked(KXOutlineView& view, OutlineItem item) = 0;
    // The row's height; 0 or less leaves the choice to the view.
    virtual double outlineHeightOfRow(KXOutlineView& view, OutlineItem item) = 0;
    virtual void outlineItemDidExpand(KXOutlineView& /*view*/, OutlineItem /*item*/) {}
};

} // namespace quantelo
