/*
 * Keeps a chart's drawings in painting order, lays them out and paints them, and turns pointer
 * events into hover, selection and movement. Drawings that arrive before the instrument is known
 * wait in a second list until setSymbol turns them into views. Views made here share one record of
 * chart facts, which is refreshed in place before painting, hovering and dragging. A left press
 * selects first and then may start a move; pointer moves then drag the views in movingTools, or
 * update the hover while that list is empty, until endMoves clears it. Code that changes the list
 * of views must also drop the hover's record, which holds raw pointers into them.
 */
#include "chart/tools/ChartToolRenderer.h"

#include "chart/core/ChartAction.h"
#include "chart/core/ChartContextMenuItem.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IChartActionProcessor.h"
#include "chart/core/IScreenPointsConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/tools/ChartNewToolRenderer.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/ToolView.h"
#include "chart/tools/ToolViewEncoder.h"
#include "instruments/SymbolInfo.h"

#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

// ---- The hover's record of the drawings

// One entry a drawing, in the list's order, flat: the hover walks them all at
// each pointer move and, for a drawing neither hovered, selected nor moving
// whose box does not hold the pointer, reads nothing of its view or model.
// The final word on a hit stays the view's.
struct ChartToolRenderer::HoverCache {
    // What isAvailable may read of the chart's facts (not its callbacks).
    struct FactsKey {
        bool present = false;
        bool hasChart = false;
        ChartAggregationType aggregationType = ChartAggregationType::time;
        bool hasTimeFrame = false;
        std::int64_t period = 0;
        QuoteBarType historyType = QuoteBarType::null;
        bool onlyMainSession = false;
        const void* aggregationMode = nullptr;
        const void* symbol = nullptr;
        const void* account = nullptr;
        const void* mainSeries = nullptr;
        bool regionalFormatting = true;
        OffsetType offsetType = OffsetType::ticks;
        ProductType productType = ProductType::general;

        // Null facts leave the defaults with present false, so two null keys are equal and a null
        // key differs from one made of real facts.
        explicit FactsKey(const ToolChartFacts* facts) {
            if (facts == nullptr) {
                return;
            }
            present = true;
            hasChart = facts->hasChart;
            aggregationType = facts->aggregationType;
            if (facts->timeFrame) {
                hasTimeFrame = true;
                period = facts->timeFrame->period;
                historyType = facts->timeFrame->historyType;
                onlyMainSession = facts->timeFrame->onlyMainSession;
                // Shared objects enter the key by address and are not read through it, so
                // replacing one makes the record stale while a change inside the same object does
                // not show here.
                aggregationMode = facts->timeFrame->aggregationMode.get();
            }
            symbol = facts->symbol.get();
            account = facts->account.get();
            mainSeries = facts->mainSeries;
            regionalFormatting = facts->regionalFormatting;
            offsetType = facts->offsetType;
            productType = facts->productType;
        }
        // A member added to the key joins this comparison by itself, but it must also be filled in
        // the constructor above or it will compare equal forever.
        friend bool operator==(const FactsKey&, const FactsKey&) = default;
    };

    struct Entry {
        // The list's view when the entry was made; each entry is checked
        // against it before the state pointers (the view's own) are read.
        const ToolView* view = nullptr;
        Selection* selection = nullptr;
        Movement* movement = nullptr;
        // Filled just for shown entries; for the others it keeps its initial value and is not
        // consulted.
        HitBounds bounds;
        // Shown (its instrument) and available on this chart.
        bool shown = false;
    };
    std::vector<Entry> entries;
    bool valid = false;
    const ChartWindow* window = nullptr;
    QRectF rect;
    const SymbolInfo* symbol = nullptr;
    // The count comes from ToolView as a whole, not from one view, so a step made by a drawing
    // elsewhere also leads to a rebuild.
    std::uint64_t screenPointChanges = 0;
    FactsKey facts{nullptr};
};

ChartToolRenderer::ChartToolRenderer() : hover_(std::make_unique<HoverCache>()) { setUseInAutoScale(false); }

ChartToolRenderer::~ChartToolRenderer() = default;

// Lowers the flag and leaves the entries in place; the next hoverCache call rewrites them in the
// same storage.
void ChartToolRenderer::forgetHover() { hover_->valid = false; }

// Gives the record for this window, rectangle, instrument and facts, rebuilding the whole of it
// when one part of the key differs. The reference is to the one shared record, so it holds until
// the next rebuild or list change.
const ChartToolRenderer::HoverCache&
ChartToolRenderer::hoverCache(const ChartWindow& window, const QRectF& rect, const ToolChartFacts* facts) {
    HoverCache& cache = *hover_;
    const HoverCache::FactsKey key(facts);
    bool fresh = cache.valid && cache.window == &window && cache.rect == rect &&
                 cache.symbol == symbol.get() && cache.screenPointChanges == ToolView::screenPointChanges() &&
                 cache.facts == key && cache.entries.size() == tools.size();
    // Equal sizes were tested above, so the index is in range for both lists. With three drawings
    // of which the second was replaced, the sizes still match at 3, and the differing address at
    // index 1 makes the record stale.
    for (std::size_t i = 0; fresh && i < tools.size(); ++i) {
        fresh = cache.entries[i].view == tools[i].get();
    }
    if (fresh) {
        return cache;
    }
    cache.entries.resize(tools.size());
    for (std::size_t i = 0; i < tools.size(); ++i) {
        HoverCache::Entry& entry = cache.entries[i];
        const ToolView* view = tools[i].get();
        // Resizing keeps old entries, so each is reset first; otherwise a null or hidden view
        // would inherit the pointers and bounds of the drawing that stood at this index before.
        entry = HoverCache::Entry{};
        entry.view = view;
        // The entry stays not shown, which makes updateHover pass over it before it reaches the
        // null state pointers.
        if (view == nullptr) {
            continue;
        }
        entry.selection = view->currentSelection.get();
        entry.movement = view->currentMovement.get();
        entry.shown = shows(*view) && view->dataCacheTool->isAvailable(facts);
        if (entry.shown) {
            entry.bounds = view->hitBounds(rect);
        }
    }
    cache.window = &window;
    cache.rect = rect;
    cache.symbol = symbol.get();
    cache.screenPointChanges = ToolView::screenPointChanges();
    cache.facts = key;
    cache.valid = true;
    return cache;
}

// ---- The list

void ChartToolRenderer::addTool(const std::shared_ptr<DataCacheTool>& tool, bool selected) {
    if (!tool) {
        return;
    }
    // The wish to be selected is not kept for a waiting drawing: setSymbol later adds it through
    // addTools, which selects nothing and reports it to didAdd with false.
    if (!symbol) {
        pendingTools.push_back(tool);
        return;
    }
    auto view = makeView(tool);
    tools.push_back(view);
    forgetHover();
    // A new tool is laid out on the chart as it is now.
    refreshFacts();
    // Runs before the selection below, so the callback meets a view that is laid out on fresh
    // facts but not yet selected by this call.
    if (didAdd) {
        didAdd(*view, true);
    }
    if (selected) {
        view->currentSelection->currentState = SelectionState::selected;
    }
}

// Adds a batch in its given order, skipping nulls. Unlike addTool it links stored drawings to the
// live instrument, does not refresh the facts and passes false to didAdd.
void ChartToolRenderer::addTools(const std::vector<std::shared_ptr<DataCacheTool>>& drawings) {
    for (const auto& drawing : drawings) {
        if (!drawing) {
            continue;
        }
        if (!symbol) {
            pendingTools.push_back(drawing);
            continue;
        }
        joinSymbol(*drawing);
        auto view = makeView(drawing);
        tools.push_back(view);
        forgetHover();
        if (didAdd) {
            didAdd(*view, false);
        }
    }
}

std::shared_ptr<ToolView> ChartToolRenderer::makeView(const std::shared_ptr<DataCacheTool>& tool) const {
    std::shared_ptr<ToolView> view = ToolView::makeForTool(tool);
    // The view gets the pointer to the common facts, not a copy, so a later refreshFacts reaches
    // views made earlier.
    view->chartFacts = facts_;
    return view;
}

void ChartToolRenderer::refreshFacts() {
    // The assignment below replaces the whole record, so the paint count is carried across it: a
    // count of 7 is still 7 after a refresh, and drawTools then makes it 8.
    const std::uint64_t paints = facts_->paintNumber;
    *facts_ = chart.facts && chartAlive() ? chart.facts() : ToolChartFacts{};
    facts_->paintNumber = paints;
}

void ChartToolRenderer::joinSymbol(DataCacheTool& tool) const {
    // A drawing read back names its instrument by id; on its own chart it
    // takes the live instrument (for its price texts).
    if (!tool.assignedSymbol && symbol && tool.storedSymbolID && *tool.storedSymbolID == symbol->symbolID()) {
        tool.assignedSymbol = symbol;
    }
}

// Remembers a record together with the last drawing held at this moment, so it must be called in
// reading order, between the additions. Reading A, X, B with X kept here ties X to A, and
// storedRecords gives A, X, B again.
void ChartToolRenderer::keepRecord(const nlohmann::ordered_json& record) {
    KeptRecord kept;
    kept.record = record;
    const std::vector<std::shared_ptr<DataCacheTool>> stored = storedTools();
    if (stored.empty()) {
        kept.atFront = true;
    } else {
        kept.after = stored.back();
    }
    unknownRecords.push_back(std::move(kept));
}

// Views already made stay in the list when the instrument changes or becomes null. A null
// instrument makes later additions wait again.
void ChartToolRenderer::setSymbol(std::shared_ptr<const SymbolInfo> value) {
    symbol = std::move(value);
    hoverTool.reset();
    forgetHover();
    if (symbol && !pendingTools.empty()) {
        std::vector<std::shared_ptr<DataCacheTool>> waiting;
        // The waiting list is emptied before the views are made, so a didAdd callback that asks
        // for storedTools does not find the same drawing in both lists.
        waiting.swap(pendingTools);
        addTools(waiting);
    }
}

std::vector<std::shared_ptr<DataCacheTool>> ChartToolRenderer::storedTools() const {
    std::vector<std::shared_ptr<DataCacheTool>> stored;
    for (const auto& view : tools) {
        if (view && view->dataCacheTool) {
            stored.push_back(view->dataCacheTool);
        }
    }
    // Drawings still waiting for an instrument are included after the laid out ones, so storing
    // before setSymbol does not lose them.
    stored.insert(stored.end(), pendingTools.begin(), pendingTools.end());
    return stored;
}

// Merges the drawings with the kept records, each record following the drawing it was tied to.
// Records tied to the same drawing keep the order in which they were kept.
std::vector<ToolViewEncoder> ChartToolRenderer::storedRecords() const {
    const std::vector<std::shared_ptr<DataCacheTool>> stored = storedTools();
    std::vector<ToolViewEncoder> out;
    out.reserve(stored.size() + unknownRecords.size());
    std::vector<bool> placed(unknownRecords.size(), false);
    const auto placeAfter = [&](const DataCacheTool* tool) {
        for (std::size_t i = 0; i < unknownRecords.size(); ++i) {
            const KeptRecord& kept = unknownRecords[i];
            // A null tool stands for the front of the list and matches atFront alone, so a record
            // whose drawing has expired is not mistaken for a leading one.
            const bool here =
                tool == nullptr ? kept.atFront : (!kept.atFront && kept.after.lock().get() == tool);
            if (!placed[i] && here) {
                out.push_back(ToolViewEncoder{nullptr, kept.record});
                placed[i] = true;
            }
        }
    };
    placeAfter(nullptr);
    for (const auto& tool : stored) {
        out.push_back(ToolViewEncoder{tool, std::nullopt});
        placeAfter(tool.get());
    }
    // Records whose drawing is no longer in the list were not placed above; they go to the end
    // instead of being dropped.
    for (std::size_t i = 0; i < unknownRecords.size(); ++i) {
        if (!placed[i]) {
            out.push_back(ToolViewEncoder{nullptr, unknownRecords[i].record});
        }
    }
    return out;
}

// Takes a view out of the list, the moving views and the hover; false means it was not in the list
// and nothing changed.
bool ChartToolRenderer::removeView(const std::shared_ptr<ToolView>& view) {
    const auto found = std::find(tools.begin(), tools.end(), view);
    if (found == tools.end()) {
        return false;
    }
    tools.erase(found);
    // Address comparison alone would not do here: a view made later may be given the address of
    // the removed one, and its entry would then carry dead state pointers.
    forgetHover();
    movingTools.erase(std::remove(movingTools.begin(), movingTools.end(), view), movingTools.end());
    if (hoverTool == view) {
        hoverTool.reset();
    }
    return true;
}

// ---- Drawing

void ChartToolRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& /*container*/,
                             ChartRendererDrawingAdvancedParams* params) {
    // These tests come before the painter is saved, so an early return leaves no unmatched save.
    if (window == nullptr || params == nullptr || !chartAlive() || mainSeries() == nullptr) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, useAntialiasingForDrawing);
    // Intersecting narrows the clip the caller has set, where replacing it would let drawings
    // reach outside that area.
    painter.setClipRect(window->clientRectangle(), Qt::IntersectClip);
    drawTools(painter, window, params);
    painter.restore();
}

void ChartToolRenderer::drawTools(QPainter& painter, ChartWindow* window,
                                  ChartRendererDrawingAdvancedParams* params) {
    ChartCashItemSeries* series = mainSeries();
    refreshFacts();
    ++facts_->paintNumber;
    // A pass lays every drawing out anew (and shows a change of its ray or
    // hit size): the hover looks at each again.
    forgetHover();
    // Null tells isAvailable that there is no chart, the same convention updateHover uses for its
    // key.
    const ToolChartFacts* facts = facts_->hasChart ? facts_.get() : nullptr;
    for (const auto& tool : tools) {
        if (!tool || !shows(*tool) || !tool->dataCacheTool->isAvailable(facts)) {
            continue;
        }
        tool->updateScreenPoints(window, series, true);
        // A raised flag serves one pass: it is lowered, the additional points are worked out from
        // the fresh layout, and the screen points are taken again so that the drawing below uses
        // the result.
        if (tool->dataCacheTool->forceUpdateAdditionalPoints) {
            tool->dataCacheTool->forceUpdateAdditionalPoints = false;
            tool->updateAdditionalPoints(window, -1, series);
            tool->updateScreenPoints(window, series, false);
        }
        tool->draw(painter, window, params);
    }
}

bool ChartToolRenderer::findMinMax(double& min, double& max, std::map<double, double>& /*topRoom*/,
                                   std::map<double, double>& /*bottomRoom*/, ChartWindow* /*window*/) {
    // The limits start inverted so that the first point sets both. Points at 101.5 and 99 without
    // conversion give 99 to 101.5; with no point counted, min stays above max although the result
    // is true, so a caller must be ready for that.
    min = std::numeric_limits<double>::max();
    max = -std::numeric_limits<double>::max();
    ChartCashItemSeries* series = mainSeries();
    if (!chartAlive() || series == nullptr) {
        return true;
    }
    const ChartCashItemSeriesSettings& settings = series->settings();
    const std::int64_t id = chart.chartId ? chart.chartId() : 0;
    for (const auto& view : tools) {
        const DataCacheTool* tool = view ? view->dataCacheTool.get() : nullptr;
        // A drawing counts when it is synchronised or belongs to this chart's id; one without an
        // id counts through synchronisation alone.
        if (tool == nullptr || !(tool->isSyncActive || (tool->chartId && *tool->chartId == id))) {
            continue;
        }
        for (int i = 0; i < tool->points.count(); ++i) {
            double value = tool->points.value(i, 1);
            // Values are brought to the scale the series is shown in before they are compared,
            // since a raw price and a relative or logarithmic one cannot share a range.
            switch (settings.dataType) {
            case ChartCashItemSeriesDataType::relative:
                value = settings.relativeDataConverter.convert(value);
                break;
            case ChartCashItemSeriesDataType::log: value = settings.logDataConverter.convert(value); break;
            default: break;
            }
            min = std::min(min, value);
            max = std::max(max, value);
        }
    }
    return true;
}

// ---- Mouse

bool ChartToolRenderer::isEventInWindow(const ChartMouseEvent& event, const ChartWindow* window,
                                        const QPointF& point) {
    const auto* eventWindow = static_cast<const ChartWindow*>(event.chartWindow);
    if (eventWindow == nullptr || (window != nullptr && window != eventWindow)) {
        return false;
    }
    const QRectF r = eventWindow->clientRectangle();
    return r.left() <= point.x() && point.x() < r.left() + r.width() && r.top() <= point.y() &&
           point.y() < r.top() + r.height();
}

bool ChartToolRenderer::creatingAt(const ChartMouseEvent& event) const {
    // The other renderer is held weakly; once it is gone the answer is false and the pointer works
    // on existing drawings again.
    const std::shared_ptr<ChartNewToolRenderer> making = newToolRenderer.lock();
    return making && making->isCreatingAt(static_cast<const ChartWindow*>(event.chartWindow), event.location);
}

void ChartToolRenderer::deselect(ToolView& view) {
    view.currentSelection->currentState = SelectionState::none;
    view.currentMovement->isMovingRightNow = false;
}

// Clears the movement marks before the list, because the list is what tells which views carry
// them. Selection is untouched and no position is restored, so a drawing stays where the last drag
// put it.
void ChartToolRenderer::endMoves() {
    for (const auto& view : movingTools) {
        Movement& move = *view->currentMovement;
        move.isMovingRightNow = false;
        move.movingPointNo = -1;
        move.wholeTool = false;
        move.prevScreenPoints.reset();
    }
    movingTools.clear();
}

bool ChartToolRenderer::updateHover(const QPointF& point, ChartMouseEvent& event) {
    const auto* window = static_cast<const ChartWindow*>(event.chartWindow);
    if (window == nullptr) {
        return false;
    }
    const QRectF rect = window->clientRectangle();
    // Must come before hoverCache, whose key is built from these facts.
    refreshFacts();
    const ToolChartFacts* facts = facts_->hasChart ? facts_.get() : nullptr;
    const HoverCache& cache = hoverCache(*window, rect, facts);
    // The topmost shown drawing under the point wins; the others below it
    // keep their state but are not hovered.
    for (std::size_t k = cache.entries.size(); k-- > 0;) {
        const HoverCache::Entry& entry = cache.entries[k];
        if (!entry.shown) {
            continue;
        }
        Selection& selection = *entry.selection;
        Movement& movement = *entry.movement;
        movement.currentMousePosition = point;
        if (selection.currentState == SelectionState::none && !movement.isMovingRightNow &&
            !entry.bounds.mayHold(point.x(), point.y())) {
            // Nothing of it under the point and nothing holding it: what the
            // full test below would leave.
            selection.selectedPointNo = -1;
            movement.creationState = false;
            continue;
        }
        ToolView& tool = *tools[k];
        // Handles are grabbed only while selected.
        selection.selectedPointNo = selection.isSelected() ? tool.hitTestPoint(point) : -1;
        // A selected or moving drawing counts as held even with the pointer elsewhere. The order
        // of the tests leaves the view's own hit test for last, when nothing cheaper has decided.
        const bool onTool = selection.currentState == SelectionState::selected || movement.isMovingRightNow ||
                            selection.selectedPointNo >= 0 || tool.hitTest(point, rect);
        // Only none and hovered are exchanged here, so passing over a selected drawing does not
        // cost it its selection.
        if (selection.currentState == SelectionState::none && onTool) {
            selection.currentState = SelectionState::hovered;
        } else if (selection.currentState == SelectionState::hovered && !onTool) {
            selection.currentState = SelectionState::none;
        }
        movement.creationState = false;
        // Being held is not enough to be hovered: a selected drawing far from the pointer fails
        // this second test, and the walk goes on to the drawings below it.
        if (onTool && tool.hitTest(point, rect)) {
            if (hoverTool != tools[k]) {
                event.needRedrawDrawingsLayer = true;
            }
            hoverTool = tools[k];
            // What lies below is no longer under the mouse.
            for (std::size_t below = k; below-- > 0;) {
                Selection& under = *tools[below]->currentSelection;
                if (under.currentState == SelectionState::hovered) {
                    under.currentState = SelectionState::none;
                    event.needRedrawDrawingsLayer = true;
                }
                under.selectedPointNo = -1;
            }
            return true;
        }
    }
    // Asks for one redraw when the pointer leaves the last hovered drawing; with the hover then
    // empty, further moves over bare chart ask for none.
    if (hoverTool) {
        event.needRedrawDrawingsLayer = true;
    }
    hoverTool.reset();
    return false;
}

// Applies a left press to the selection, using the topmost shown drawing hit. Without Ctrl the hit
// drawing becomes the sole selected one; with Ctrl it is switched on or off and the rest keep
// their state.
void ChartToolRenderer::selectToolAt(const QPointF& point, const QRectF& rect) {
    if (!chartAlive()) {
        return;
    }
    const bool ctrl = chart.ctrlPressed && chart.ctrlPressed();
    std::shared_ptr<ToolView> hit;
    for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
        if (shows(**it) && (*it)->hitTest(point, rect)) {
            hit = *it;
            break;
        }
    }
    if (hit && hit->currentSelection->isSelected() && ctrl) {
        deselect(*hit);
        return;
    }
    if (hit) {
        hit->currentSelection->currentState = SelectionState::selected;
        if (ctrl) {
            return;
        }
    }
    // Reached by a plain hit and by a miss, with or without Ctrl. On a miss the hit is null, so no
    // view equals it and the whole selection is cleared.
    for (const auto& view : tools) {
        if (view != hit && view->currentSelection->isSelected()) {
            deselect(*view);
        }
    }
}

void ChartToolRenderer::dragTools(const QPointF& point, ChartMouseEvent& event) {
    refreshFacts();
    const auto* window = static_cast<const ChartWindow*>(event.chartWindow);
    for (const auto& view : movingTools) {
        // Taken afresh for each view, since the converter changes x and y in place and the next
        // view must start from the raw point too.
        double x = point.x();
        double y = point.y();
        if (screenPointsConverter) {
            screenPointsConverter->convert(window, x, y);
        }
        Movement& move = *view->currentMovement;
        if (!move.isMovingRightNow) {
            // The threshold reads the raw mouse point, not the snapped one.
            if (std::fabs(move.prevX - point.x()) + std::fabs(move.prevY - point.y()) >= 1) {
                move.isMovingRightNow = true;
            }
        }
        // Tested again rather than as an alternative, so the event that crosses the threshold
        // already moves the drawing.
        if (move.isMovingRightNow) {
            ChartCashItemSeries* series = supportDataConverter && chartAlive() ? mainSeries() : nullptr;
            view->moveTo(QPointF(x, y), const_cast<ChartWindow*>(window), series);
            event.needRedrawDrawingsLayer = true;
        }
    }
}

bool ChartToolRenderer::processMouseDown(ChartMouseEvent& event) {
    const auto* window = static_cast<const ChartWindow*>(event.chartWindow);
    if (window == nullptr) {
        return false;
    }
    const QPointF point = event.location;
    // While a new drawing is being made at this point the press belongs to it: existing selections
    // are cleared and no move starts.
    if (creatingAt(event)) {
        if (chartAlive()) {
            for (const auto& view : tools) {
                if (view->currentSelection->isSelected()) {
                    deselect(*view);
                }
            }
        }
        return false;
    }
    if (event.button == Qt::RightButton) {
        // A right press during a move ends it and returns true; without a move it returns false.
        if (!movingTools.empty()) {
            endMoves();
            return true;
        }
        return false;
    }
    if (event.button != Qt::LeftButton) {
        return false;
    }
    refreshFacts();
    for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
        if (shows(**it) && (*it)->processClick(point)) {
            // The drawing that took the click gets priority 0 and the others step back by one:
            // priorities 0, 1, 2 with the third clicked become 1, 2, 0.
            for (const auto& other : tools) {
                other->priority = other == *it ? 0 : other->priority + 1;
            }
            break;
        }
    }
    const QRectF rect = window->clientRectangle();
    // Selection goes first, so startMoving below meets the states this press has just set.
    selectToolAt(point, rect);
    for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
        if (shows(**it) && (*it)->startMoving(point, rect)) {
            // The first view from the top that agrees to move is taken and the walk ends, so one
            // press adds a single view.
            movingTools.push_back(*it);
            return true;
        }
    }
    return false;
}

bool ChartToolRenderer::processMouseMove(ChartMouseEvent& event) {
    if (creatingAt(event)) {
        return false;
    }
    if (movingTools.empty()) {
        updateHover(event.location, event);
    } else if (isEventInWindow(event, instanceWindow.lock().get(), event.location)) {
        dragTools(event.location, event);
    }
    return false;
}

bool ChartToolRenderer::processMouseDragged(ChartMouseEvent& event) {
    if (creatingAt(event)) {
        return false;
    }
    if (movingTools.empty()) {
        updateHover(event.location, event);
    } else if (isEventInWindow(event, instanceWindow.lock().get(), event.location)) {
        if (chart.setToolDragged) {
            // Raised just when a drawing is really being dragged inside the window; processMouseUp
            // lowers it.
            chart.setToolDragged(true);
        }
        dragTools(event.location, event);
    }
    return false;
}

bool ChartToolRenderer::processMouseUp(ChartMouseEvent& event) {
    // Lowered before the other tests, so the flag does not stay up when the release comes with
    // another button or where a new drawing is being made.
    if (chart.setToolDragged) {
        chart.setToolDragged(false);
    }
    if (creatingAt(event)) {
        return false;
    }
    if (event.button == Qt::LeftButton) {
        endMoves();
    }
    return false;
}

bool ChartToolRenderer::processDoubleClick(ChartMouseEvent& event) {
    if (creatingAt(event)) {
        return false;
    }
    if (event.button == Qt::LeftButton) {
        // Ends a move as a release does, but leaves the chart's dragged flag alone.
        endMoves();
    }
    return false;
}

std::optional<QCursor> ChartToolRenderer::getCursor(ChartMouseEvent& event) {
    if (!chartAlive() || !chart.toolBarCursor) {
        return std::nullopt;
    }
    return chart.toolBarCursor(event);
}

// Builds the menu for the hovered drawing, not for the selection; null means there is nothing to
// show. The caller owns the returned menu.
std::unique_ptr<QMenu> ChartToolRenderer::fillContextMenu(ChartMouseEvent& /*event*/) {
    if (!hoverTool || !chartAlive()) {
        return nullptr;
    }
    endMoves();
    auto menu = std::make_unique<QMenu>();
    IChartActionProcessor* processor = chart.processor ? chart.processor() : nullptr;
    for (const ChartActionEnum type :
         {ChartActionEnum::hoverAndSelectedToolSettings, ChartActionEnum::deleteTool}) {
        // The action holds its own share of the view, so the view stays alive for the menu even if
        // it is removed from the list meanwhile.
        auto action = std::make_shared<ChartAction>(type, QVariant::fromValue(hoverTool), true);
        ChartContextMenuItem* item = ChartContextMenuItem::initWithChartAction(action, menu.get());
        if (processor != nullptr) {
            item->applyState(processor->getState(*action));
            // The callback is copied instead of the processor's pointer: the processor is asked
            // for again when the entry is chosen, and if it is gone by then the click does
            // nothing.
            const auto run = chart.processor;
            item->target = [run](ChartContextMenuItem& chosen) {
                if (IChartActionProcessor* p = run ? run() : nullptr) {
                    p->execute(*chosen.chartAction);
                }
            };
        }
        menu->addAction(item);
    }
    return menu;
}

} // namespace quantelo
