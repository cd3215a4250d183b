/*
 * Works out which pixels of a chart layer hold ink, so that a caller can handle those parts alone.
 * mainPassInkAreas walks the containers as a draw does and collects each renderer's rectangles and
 * grid pixel runs, or gives nothing when some ink can't be told. coverInkAreas turns the
 * rectangles into pixel parts, keepRunsOutside cuts the runs down to what those parts miss, and
 * inkPartsPayOff and fewTallInkAreas judge whether the parts are few and small enough. No state is
 * kept between calls.
 */
#include "chart/view/ChartInkAreas.h"

#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/ChartIndicatorStorageRenderer.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/ChartIndicativeLinesRenderer.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartScalingByRectangleRenderer.h"
#include "chart/renderers/ChartSpreadRenderer.h"
#include "chart/renderers/ChartTimeScaleRenderer.h"
#include "chart/renderers/ChartTimeToNextBarRenderer.h"
#include "chart/renderers/ChartVolumeBarsRenderer.h"
#include "chart/renderers/ChartWatermarkRenderer.h"
#include "chart/view/ChartLayerPixels.h"
#include "chart/view/ChartWindowContainer.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

// The rows of a main layer's ink are taken in bands of this many: a band's
// spans closer than kInkGap pixels are joined.
constexpr int kInkBand = 16;
constexpr int kInkGap = 16;
// Parts of the main layer are taken only with at most this many runs a row
// on average.
constexpr int kInkRunsPerRow = 6;

} // namespace

// False means the renderer's ink is unknown, not that it has none; nothing is added then. The type
// must match exactly, since a subclass could draw more than the recorded areas tell.
bool ChartInkAreas::addInkAreas(const ChartBaseRenderer& renderer, std::vector<QRectF>& areas) {
    if (typeid(renderer) == typeid(ChartPriceScaleRenderer)) {
        const auto& scale = static_cast<const ChartPriceScaleRenderer&>(renderer);
        areas.insert(areas.end(), scale.inkAreas.begin(), scale.inkAreas.end());
        return true;
    }
    if (typeid(renderer) == typeid(ChartWatermarkRenderer)) {
        const auto& watermark = static_cast<const ChartWatermarkRenderer&>(renderer);
        // A watermark without ink adds no area but still counts as told.
        if (!watermark.inkArea.isEmpty()) {
            areas.push_back(watermark.inkArea);
        }
        return true;
    }
    return false;
}

// Answers as addInkAreas does, for more renderer types. On false, areas may already have been
// added, so the caller has to discard the whole collection.
bool ChartInkAreas::addMainInkAreas(const ChartBaseRenderer& renderer, const ChartWindow* pane,
                                    std::vector<QRectF>& areas, std::vector<PixelRun>* runs) {
    const std::type_info& type = typeid(renderer);
    // QRectF counts a zero or negative width or height as empty, so a rectangle that may run
    // backwards has to be normalized before it comes here.
    const auto add = [&areas](const QRectF& area) {
        if (!area.isEmpty()) {
            areas.push_back(area);
        }
    };
    if (type == typeid(ChartMainPriceRenderer)) {
        const auto& prices = static_cast<const ChartMainPriceRenderer&>(renderer);
        areas.insert(areas.end(), prices.inkAreas.begin(), prices.inkAreas.end());
        return true;
    }
    if (type == typeid(ChartTimeScaleRenderer)) {
        const auto& times = static_cast<const ChartTimeScaleRenderer&>(renderer);
        areas.insert(areas.end(), times.inkAreas.begin(), times.inkAreas.end());
        if (!times.gridPixelRuns.empty()) {
            // Grid lines exist only as pixel runs, so without a place to put them the ink can't be
            // told in full, although the scale's rectangles are already in the list.
            if (runs == nullptr) {
                return false;
            }
            runs->insert(runs->end(), times.gridPixelRuns.begin(), times.gridPixelRuns.end());
        }
        return true;
    }
    if (type == typeid(ChartPriceScaleRenderer)) {
        const auto& scale = static_cast<const ChartPriceScaleRenderer&>(renderer);
        areas.insert(areas.end(), scale.inkAreas.begin(), scale.inkAreas.end());
        return true;
    }
    if (type == typeid(ChartSpreadRenderer)) {
        add(static_cast<const ChartSpreadRenderer&>(renderer).inkArea);
        return true;
    }
    if (type == typeid(ChartTimeToNextBarRenderer)) {
        add(static_cast<const ChartTimeToNextBarRenderer&>(renderer).inkArea);
        return true;
    }
    if (type == typeid(ChartIndicativeLinesRenderer)) {
        add(static_cast<const ChartIndicativeLinesRenderer&>(renderer).inkArea);
        return true;
    }
    if (type == typeid(ChartScalingByRectangleRenderer)) {
        const auto& scaling = static_cast<const ChartScalingByRectangleRenderer&>(renderer);
        // A selection that is inactive, or whose press point is null, adds nothing and is still
        // told. An active one is normalized first, because a rectangle with negative sides would
        // be dropped as empty.
        if (scaling.active && !scaling.lastMouseDown.isNull()) {
            // The selection filled and stroked with a pen of 1.
            add(scaling.selectionRectangle().normalized().adjusted(-2, -2, 2, 2));
        }
        return true;
    }
    if (type == typeid(ChartVolumeBarsRenderer)) {
        const auto& volume = static_cast<const ChartVolumeBarsRenderer&>(renderer);
        // Hidden volume has no ink. Shown volume is bounded only by its pane, so without a pane
        // the answer is false.
        if (volume.cashSettings && volume.cashSettings->showVolume) {
            if (pane == nullptr) {
                return false;
            }
            // The columns and their texts, under the pane's client clip.
            add(pane->clientRectangle().adjusted(-1, -1, 1, 1));
        }
        return true;
    }
    if (type == typeid(ChartIndicatorStorageRenderer)) {
        // Without an indicator it draws nothing.
        const auto& storage = static_cast<const ChartIndicatorStorageRenderer&>(renderer);
        // One stored indicator is enough to make the ink unknown, as no areas are read from
        // indicators.
        return std::none_of(storage.indicators.begin(), storage.indicators.end(),
                            [](const auto& indicator) { return indicator && indicator->indicator; });
    }
    // Every type not listed above, subclasses of the listed ones included, is unknown.
    return false;
}

// Gives pixel rectangles within bounds that don't overlap and together cover every area multiplied
// by scale. They may cover more than the ink, never less. Empty bounds give no rectangles.
std::vector<QRect> ChartInkAreas::coverInkAreas(const std::vector<QRectF>& areas, double scale,
                                                const QRect& bounds) {
    std::vector<QRect> covered;
    if (bounds.isEmpty()) {
        return covered;
    }
    // Rounded up so that a short last band counts: 40 rows make (40 + 15) / 16 = 3 bands of 16, 16
    // and 8 rows.
    const int bandCount = (bounds.height() + kInkBand - 1) / kInkBand;
    std::vector<std::vector<std::pair<int, int>>> spans(static_cast<std::size_t>(bandCount));
    for (const QRectF& area : areas) {
        const double x0 = std::min(area.left(), area.right()) * scale;
        const double x1 = std::max(area.left(), area.right()) * scale;
        const double y0 = std::min(area.top(), area.bottom()) * scale;
        const double y1 = std::max(area.top(), area.bottom()) * scale;
        // An infinite or NaN coordinate can't be placed, so the whole bounds are taken as covered.
        if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) {
            covered.assign(1, bounds);
            return covered;
        }
        // Whole pixels, one to spare, cut to the bounds (as doubles first:
        // an area far off may not fit an int).
        const auto cut = [](double value, int low, int high) {
            return static_cast<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
        };
        // Right and bottom are one past the last pixel, hence the + 1 on QRect's inclusive edges.
        // With wide bounds, x from 10.2 to 20.5 at scale 2 becomes 20.4 to 41, so left is 19,
        // right is 42 and columns 19 to 41 are covered.
        const int left = cut(std::floor(x0) - 1, bounds.left(), bounds.right() + 1);
        const int right = cut(std::ceil(x1) + 1, bounds.left(), bounds.right() + 1);
        const int top = cut(std::floor(y0) - 1, bounds.top(), bounds.bottom() + 1);
        const int bottom = cut(std::ceil(y1) + 1, bounds.top(), bounds.bottom() + 1);
        // An area wholly outside the bounds has both edges clamped to the same side and ends here.
        if (left >= right || top >= bottom) {
            continue;
        }
        // The last band is found from bottom - 1, the last covered row. With bounds starting at 0,
        // rows 10 to 39 touch bands 0, 1 and 2.
        for (int band = (top - bounds.top()) / kInkBand; band <= (bottom - 1 - bounds.top()) / kInkBand;
             ++band) {
            spans[static_cast<std::size_t>(band)].emplace_back(left, right - 1);
        }
    }
    // The rectangles of the band above, by left edge, still open below.
    std::vector<QRect> open;
    std::vector<QRect> next;
    std::vector<std::pair<int, int>> runs;
    for (int band = 0; band < bandCount; ++band) {
        const int top = bounds.top() + band * kInkBand;
        const int bottom = std::min(top + kInkBand, bounds.bottom() + 1) - 1;
        std::vector<std::pair<int, int>>& inBand = spans[static_cast<std::size_t>(band)];
        // Sorted by left edge, so that one pass can join neighbours and the runs come out from
        // left to right.
        std::sort(inBand.begin(), inBand.end());
        runs.clear();
        for (const auto& [from, to] : inBand) {
            // Both ends are inclusive: after 0..9 a span starting at 25 is joined, one starting at
            // 26 is not. The maximum matters when a span lies inside the one before, as 10..20
            // after 0..50.
            if (!runs.empty() && from <= runs.back().second + kInkGap) {
                runs.back().second = std::max(runs.back().second, to);
            } else {
                runs.emplace_back(from, to);
            }
        }
        next.clear();
        std::size_t o = 0;
        for (const auto& [from, to] : runs) {
            // Both lists run by left edge, so an open rectangle that starts before this run can
            // match no later run either and is finished.
            while (o < open.size() && open[o].left() < from) {
                covered.push_back(open[o++]);
            }
            // Only a run with the very same edges extends the rectangle above: 0..30 in two full
            // bands gives one rectangle 32 rows high. If just the right edge differs, a new
            // rectangle starts and the old one is closed by a later run or after the loop.
            if (o < open.size() && open[o].left() == from && open[o].right() == to) {
                QRect carried = open[o++];
                carried.setBottom(bottom);
                next.push_back(carried);
            } else {
                next.push_back(QRect(QPoint(from, top), QPoint(to, bottom)));
            }
        }
        covered.insert(covered.end(), open.begin() + static_cast<std::ptrdiff_t>(o), open.end());
        open.swap(next);
    }
    // Rectangles that reach the last band are still open and are closed here.
    covered.insert(covered.end(), open.begin(), open.end());
    return covered;
}

// True when the parts cover at most half of the bounds and hold at most kInkRunsPerRow runs a row
// on average. For bounds of 1000 by 500 that is 250000 pixels and 3000 part rows. Overlapping
// parts would be counted twice.
bool ChartInkAreas::inkPartsPayOff(const std::vector<QRect>& parts, const QRect& bounds) {
    qint64 area = 0;
    qint64 rows = 0;
    for (const QRect& part : parts) {
        area += qint64(part.width()) * part.height();
        // Parts one pixel wide count towards the area but not towards the runs.
        if (part.width() > 1) {
            rows += part.height();
        }
    }
    return area * 2 <= qint64(bounds.width()) * bounds.height() &&
           rows <= qint64(kInkRunsPerRow) * bounds.height();
}

// Replaces the runs with their pieces inside bounds that no part covers, keeping order and colour.
// A run spans rows from `from` up to but not including `to`, and one run can end as several pieces
// or none.
void ChartInkAreas::keepRunsOutside(std::vector<PixelRun>& runs, const std::vector<QRect>& parts,
                                    const QRect& bounds) {
    std::vector<PixelRun> kept;
    kept.reserve(runs.size());
    // The rows of column `x` the parts cover, top to bottom (found again
    // only when the column changes: a line's runs come one after another).
    std::vector<std::pair<int, int>> covered;
    int coveredX = 0;
    // Column 0 is a valid x, so a flag tells whether `covered` has been filled yet.
    bool coveredKnown = false;
    for (const PixelRun& run : runs) {
        if (run.x < bounds.left() || run.x > bounds.right()) {
            continue;
        }
        int from = std::max(run.from, bounds.top());
        const int to = std::min(run.to, bounds.bottom() + 1);
        if (from >= to) {
            continue;
        }
        if (!coveredKnown || coveredX != run.x) {
            ChartLayerPixels::rowsCovered(parts, run.x, covered);
            coveredX = run.x;
            coveredKnown = true;
        }
        // The first covered rows ending below the run's first row.
        auto next =
            std::upper_bound(covered.begin(), covered.end(), from,
                             [](int row, const std::pair<int, int>& rows) { return row < rows.second; });
        // Keeps the gap before each covered stretch, then goes on below it. A run of rows 10 to 50
        // with 20 to 30 and 40 to 60 covered leaves 10 to 20 and 30 to 40; `from` is then 60, so
        // no tail remains.
        for (; next != covered.end() && next->first < to; ++next) {
            if (next->first > from) {
                kept.push_back({run.x, from, next->first, run.colour});
            }
            from = std::max(from, next->second);
        }
        if (from < to) {
            kept.push_back({run.x, from, to, run.colour});
        }
    }
    runs.swap(kept);
}

// False from the seventh area that is taller than half the height. The height must be in the same
// units as the areas; with 400, areas above 200 count.
bool ChartInkAreas::fewTallInkAreas(const std::vector<QRectF>& areas, double height) {
    int tall = 0;
    for (const QRectF& area : areas) {
        if (std::abs(area.height()) * 2 > height && ++tall > kInkRunsPerRow) {
            return false;
        }
    }
    return true;
}

// No value means that something in the pass couldn't tell its ink; an empty list means that no ink
// areas were reported. Runs are emptied first, so nothing from an earlier call survives. Passing
// no runs makes any time scale with grid runs fail the whole pass.
std::optional<std::vector<QRectF>>
ChartInkAreas::mainPassInkAreas(const std::vector<std::shared_ptr<ChartWindowContainerBase>>& containers,
                                const QFont& fallbackFont, std::vector<PixelRun>* runs) {
    if (runs != nullptr) {
        runs->clear();
    }
    std::vector<QRectF> inked;
    bool told = true;
    std::vector<const ChartBaseRenderer*> seen;
    const auto tell = [&](const ChartBaseRenderer& renderer, const ChartWindow* pane) {
        // A renderer keeps one set of ink areas, which can't answer for being drawn in two places,
        // so meeting it twice fails the pass. Indicator storages may repeat, because no areas are
        // read from them.
        if (typeid(renderer) != typeid(ChartIndicatorStorageRenderer)) {
            if (std::find(seen.begin(), seen.end(), &renderer) != seen.end()) {
                told = false;
                return;
            }
            seen.push_back(&renderer);
        }
        // After the first failure no further renderer is asked, and told never becomes true again.
        told = told && addMainInkAreas(renderer, pane, inked, runs);
    };
    for (const auto& container : containers) {
        // The pass as ChartWindowContainerBase::draw makes it.
        if (!container) {
            continue;
        }
        const ChartWindowContainerBase& drawn = *container;
        // Only these two exact container types are accepted, as another subclass might draw in its
        // own way.
        told = told && (typeid(drawn) == typeid(ChartWindowContainer) ||
                        typeid(drawn) == typeid(ChartWindowContainerBase));
        if (!told) {
            break;
        }
        // The container's own renderers are told with its main pane, which may be null; shown
        // volume then fails the pass.
        for (const auto& renderer : container->renderers) {
            if (renderer) {
                tell(*renderer, container->mainWindow.get());
            }
        }
        for (const auto& window : container->windows) {
            if (!window) {
                continue;
            }
            for (const auto& renderer : window->renderers) {
                if (!renderer) {
                    continue;
                }
                const ChartBaseRenderer& drawnRenderer = *renderer;
                // As the pane draws them: a collapsed pane draws its price
                // scales (any kind of them) alone.
                if (!window->collapsed ||
                    dynamic_cast<const ChartPriceScaleRenderer*>(&drawnRenderer) != nullptr) {
                    tell(drawnRenderer, window.get());
                }
            }
            // The price pointers: boxes on the pane's scale, clipped to the pane.
            const ChartBaseRenderer* scale = window->priceScaleRenderer
                                                 ? window->priceScaleRenderer.get()
                                                 : window->leftPriceScaleRenderer.get();
            // The leftPriceScaleRenderer serves only when priceScaleRenderer is null. With
            // neither, the pointers add no area.
            if (!window->mainDrawPointers.empty() && scale != nullptr) {
                const auto* priceScale = dynamic_cast<const ChartPriceScaleRenderer*>(scale);
                // The margin grows with the text: a font height of 14 gives 22 on each side of the
                // scale, before the cut to the pane.
                const double spare =
                    QFontMetricsF(priceScale != nullptr ? priceScale->scaleFont : fallbackFont).height() + 8;
                inked.push_back(scale->rectangle.adjusted(-spare, -spare, spare, spare) &
                                window->rectangle.adjusted(-1, -1, 1, 1));
            }
        }
    }
    // What was gathered before the failure is incomplete, so the runs are emptied too and can't be
    // taken for a full answer.
    if (!told) {
        if (runs != nullptr) {
            runs->clear();
        }
        return std::nullopt;
    }
    return inked;
}

} // namespace quantelo
