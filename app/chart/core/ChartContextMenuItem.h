#pragma once

#include "chart/core/ChartAction.h"
#include "chart/core/ChartActionState.h"
#include "theme/branding/ViewInfoData.h"

#include <QAction>

#include <functional>
#include <optional>

class QMenu;

namespace quantelo {

// A checkable menu entry that stands for one chart action. Choosing it hands
// it to its target (the chart's action processor, which runs the action);
// how it looks comes from the action's state. A block entry instead runs its
// own block, stands for an action of type none, and is enabled (and may set
// its check mark) by its validate block each time its menu is about to show.
// An entry whose view the branding forbids stays hidden. Main thread only.
class ChartContextMenuItem : public QAction {
public:
    explicit ChartContextMenuItem(QObject* parent = nullptr);

    ChartActionPtr chartAction;
    // Called with the entry when it is chosen; nothing while empty.
    std::function<void(ChartContextMenuItem&)> target;
    // What a block entry does when chosen.
    std::function<void()> block;
    // Whether the entry is enabled; may also set its check mark.
    std::function<bool(ChartContextMenuItem&)> validateBlock;

    // An entry for the action: no title, checkable, unchecked.
    static ChartContextMenuItem* initWithChartAction(ChartActionPtr action, QObject* parent = nullptr);
    // Title from the localized title key, enabled, hidden when not visible,
    // the image named by imageKey (none for an empty or unknown name) and the
    // check mark from `active`.
    void applyState(const ChartActionState& state);

    // A block entry: action of type none closing the menu, the title as given,
    // its own target (the block), no validate block unless given.
    static ChartContextMenuItem* withBlock(const QString& title, std::function<void()> block,
                                           std::function<bool(ChartContextMenuItem&)> validateBlock = {},
                                           QObject* parent = nullptr);
    // The validate block's answer; true without one.
    bool validate();
    // Runs `validate` for every entry of the menu, and again each time the
    // menu is about to show (entries added later included), so block entries
    // follow what changed while the menu was closed.
    static void validateOnShow(QMenu& menu);

    // Hidden by its own flag, or because the branding forbids its view.
    bool isHidden() const;
    // Sets the entry's own flag; a forbidden entry stays hidden.
    void setHidden(bool hidden);
    bool isForbiddenByBranding() const;
    // The view the entry opens, when the branding can forbid it; a forbidden
    // one hides the entry at once.
    const std::optional<ViewInfoData>& viewInfo() const { return viewInfo_; }
    void setViewInfo(std::optional<ViewInfoData> info);

private:
    bool hidden_ = false;
    std::optional<ViewInfoData> viewInfo_;
};

} // namespace quantelo
