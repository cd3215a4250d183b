// A report's reply in parts: a 100,000-row, 12-column table in 20 parts,
// collected by the report store under its request and built into keyed rows,
// next to a hand-written loop that appends the same rows and builds the same
// maps. And a treemap of 5,000 tiles in 20 sectors, next to a hand-written
// squarify over plain doubles. Aims: the table at most 1.3x the loop and under
// 500 ms; the treemap at most 1.5x its loop and under 2 ms.

#include "BenchRatios.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/TypedFieldAccess.h"
#include "messages/ReportMessages.h"
#include "platform/SerialQueue.h"
#include "protocol/SearchCriteria.h"
#include "services/HeatmapCreator.h"
#include "services/ReportBox.h"
#include "session/connection/SessionServer.h"
#include "session/connection/TradeApi.h"
#include "session/requests/ServerRequests.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kReportRows = 100'000;
constexpr int kReportColumns = 12;
constexpr int kReportParts = 20;

// A trade connection that is up and keeps only the number of the last request.
class ReportBenchApi final : public TradeApi {
public:
    // The delegate is an empty weak pointer, so there is no object behind it to be told of
    // connection events.
    static std::shared_ptr<ReportBenchApi> make() {
        return std::shared_ptr<ReportBenchApi>(
            new ReportBenchApi(std::weak_ptr<ApiDelegate>(), ApiTimings{}));
    }
    // Nothing goes out and the reply handler is dropped. The benchmark plays the server itself by
    // putting the stored number on its parts. A message without a request number stores 0.
    void send(const std::shared_ptr<Message>& message, ApiReplyHandler) override {
        lastRequestID.store(getInt32(*message, FieldID::requestId).value_or(0));
    }
    bool isConnected() const override { return true; }

    // Atomic, so that send() may run on another thread than the benchmark that reads the number.
    std::atomic<std::int32_t> lastRequestID{0};

private:
    using TradeApi::TradeApi;
};

// Any account gets the same trade connection, so wherever a report request is routed, its number
// ends up in the one object the benchmark reads. There are no quote or entry-point connections.
class ReportBenchConnections final : public ServerConnections {
public:
    std::shared_ptr<Api> tradeApiForAccount(std::int64_t) const override { return api; }
    std::shared_ptr<Api> anyTradeApi() const override { return api; }
    std::shared_ptr<Api> quoteApiForRoute(std::int32_t) const override { return nullptr; }
    std::shared_ptr<Api> firstQuoteApi() const override { return nullptr; }
    std::shared_ptr<Api> entryPointApi() const override { return nullptr; }

    const std::shared_ptr<ReportBenchApi> api = ReportBenchApi::make();
};

// Gives the store real cache, queue and request objects over the connection that sends nothing.
// The setters do nothing, and loading counts as finished from the start.
class ReportBenchContext final : public StoreContext {
public:
    bool finishLoading() const override { return true; }
    std::shared_ptr<DataCache> dataCache() const override { return cache; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache; }
    std::shared_ptr<ServerRequests> requests() const override { return requestSenders; }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    SerialQueue& tradeQueue() const override { return *queue; }

    const std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    const std::shared_ptr<ReportBenchConnections> connections = std::make_shared<ReportBenchConnections>();
    // Members are initialised in the order of their declaration, so connections has to stay above
    // this one, which takes a copy of that pointer.
    const std::shared_ptr<ServerRequests> requestSenders =
        std::make_shared<ServerRequests>(connections, ServerRequests::AccountSource{}, nullptr);
    const std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("trade_queue");
};

std::vector<std::string> reportBenchHeader() {
    std::vector<std::string> header;
    for (int column = 0; column < kReportColumns; ++column)
        header.push_back("Column " + std::to_string(column));
    return header;
}

// The parts as they come off the wire: the header in the first, the end
// flag on the last.
std::vector<std::shared_ptr<ReportTableMessage>> reportBenchParts() {
    std::vector<std::shared_ptr<ReportTableMessage>> parts;
    // 100,000 rows in 20 parts give 5,000 each. The division must leave no remainder, or the parts
    // would hold fewer rows than kReportRows and the check after the benchmark loop would fail.
    const int perPart = kReportRows / kReportParts;
    for (int p = 0; p < kReportParts; ++p) {
        auto part = std::make_shared<ReportTableMessage>();
        if (p == 0)
            part->headerRow = reportBenchHeader();
        part->isLatestPart = p == kReportParts - 1;
        for (int r = 0; r < perPart; ++r) {
            std::vector<std::string> cells;
            cells.reserve(kReportColumns);
            // The row number runs on across the parts: row 7 of part 3 is 15007, and its cell in
            // column 2 reads "15007.2 EUR/USD 1.0841".
            const int row = p * perPart + r;
            for (int column = 0; column < kReportColumns; ++column)
                cells.push_back(std::to_string(row) + "." + std::to_string(column) + " EUR/USD 1.0841");
            part->tmpContentRows.push_back(std::move(cells));
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

void BM_ReportPartsCollected(benchmark::State& state) {
    const auto context = std::make_shared<ReportBenchContext>();
    ReportBox box(context);
    auto parts = reportBenchParts();
    SearchCriteria criteria("UTC");
    criteria.reportsType = ReportsType{117, "Trades Report"};
    std::size_t rows = 0;
    for (auto _ : state) {
        box.requestReport(10, criteria, false,
                          [&](const std::shared_ptr<const ReportTableMessage>& table, const auto&) {
                              // A null table counts as 0 rows, which the check after the loop then
                              // reports.
                              rows = table ? table->mutableRows->size() : 0;
                          });
        // Read right after requestReport() returns, so the request has to have reached send() by
        // then. An older number would put the parts under another request.
        const std::int32_t number = context->connections->api->lastRequestID.load();
        // The parts arrive on the store's queue, off the main thread.
        context->queue->sync([&] {
            // The order matters: the first part brings the header and the last one the end flag.
            for (const auto& part : parts) {
                part->requestID = number;
                box.processReportTableMessage(part);
            }
        });
        benchmark::DoNotOptimize(rows);
    }
    // Looks at the outcome of the last pass. With one part lost, 95,000 rows would arrive, and the
    // benchmark reports an error instead of a time for less work.
    if (rows != static_cast<std::size_t>(kReportRows))
        state.SkipWithError("the table is not whole");
    state.SetItemsProcessed(state.iterations() * kReportRows);
}
BENCHMARK(BM_ReportPartsCollected)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportPartsLoopAnchor(benchmark::State& state) {
    const auto parts = reportBenchParts();
    const auto queue = std::make_shared<SerialQueue>("trade_queue");
    std::size_t rows = 0;
    for (auto _ : state) {
        // The loop runs through the same kind of queue as the store's work, so the cost of the
        // hand-over is on both sides of the ratio.
        queue->sync([&] {
            // Only the first part has a header row, so it is taken from there.
            std::vector<std::string> header = parts.front()->headerRow;
            std::vector<std::vector<std::string>> cells;
            // The rows are copied, not moved, because the same parts serve every pass.
            for (const auto& part : parts)
                cells.insert(cells.end(), part->tmpContentRows.begin(), part->tmpContentRows.end());
            std::vector<std::map<std::string, std::string>> built;
            built.reserve(cells.size());
            for (const auto& line : cells) {
                std::map<std::string, std::string> row;
                // Cells and headers are paired up to the shorter of the two: surplus cells are
                // dropped, and headers without a cell get no entry in the map.
                const std::size_t count = std::min(line.size(), header.size());
                // With a repeated header, the later cell would replace the earlier one.
                for (std::size_t i = 0; i < count; ++i)
                    row.insert_or_assign(header[i], line[i]);
                built.push_back(std::move(row));
            }
            rows = built.size();
        });
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kReportRows);
}
BENCHMARK(BM_ReportPartsLoopAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kTreemapSectors = 20;
constexpr int kTreemapTiles = 5'000;

// Capitalisations falling from the biggest, as a heatmap sorts them.
std::vector<std::vector<double>> treemapBenchWeights() {
    std::vector<std::vector<double>> sectors(kTreemapSectors);
    for (int tile = 0; tile < kTreemapTiles; ++tile)
        sectors[static_cast<std::size_t>(tile % kTreemapSectors)].push_back(1e9 / (1.0 + tile * 0.37));
    return sectors;
}

class TreemapBenchTile final : public Heatmapable {
public:
    explicit TreemapBenchTile(double weight) : weight_(weight) {}
    double weight() const override { return weight_; }
    HeatmapRect rect() const override { return rect_; }
    void setRect(const HeatmapRect& rect) override { rect_ = rect; }

private:
    double weight_;
    HeatmapRect rect_;
};

// Adds up its tiles' weights for the outer layout and offers the tiles as pointers for the inner
// one. Those pointers lead into tiles_, so a copied sector would still point at the tiles of its
// source.
class TreemapBenchSector final : public Heatmapable {
public:
    explicit TreemapBenchSector(const std::vector<double>& weights) {
        for (const double weight : weights) {
            tiles_.emplace_back(weight);
            weight_ += weight;
        }
        // Pointers are taken only when all the tiles are in place, since growth of the vector
        // moves its elements and would leave earlier pointers dangling.
        for (auto& tile : tiles_)
            pointers_.push_back(&tile);
    }
    double weight() const override { return weight_; }
    HeatmapRect rect() const override { return rect_; }
    void setRect(const HeatmapRect& rect) override { rect_ = rect; }
    const std::vector<Heatmapable*>& tiles() const { return pointers_; }

private:
    double weight_ = 0;
    HeatmapRect rect_;
    std::vector<TreemapBenchTile> tiles_;
    std::vector<Heatmapable*> pointers_;
};

void BM_TreemapTessellated(benchmark::State& state) {
    const auto weights = treemapBenchWeights();
    std::vector<TreemapBenchSector> sectors;
    // Room for all the sectors up front means that none is relocated while the others are added,
    // so both the sector addresses and their tile pointers hold.
    sectors.reserve(weights.size());
    for (const auto& sector : weights)
        sectors.emplace_back(sector);
    std::vector<Heatmapable*> sectorPointers;
    for (auto& sector : sectors)
        sectorPointers.push_back(&sector);
    for (auto _ : state) {
        // The sectors must be laid out first, because each inner call takes the rectangle that
        // this one sets on its sector.
        HeatmapCreator::tessellate(sectorPointers, {0, 0, 1920, 1080});
        for (auto& sector : sectors)
            HeatmapCreator::tessellate(sector.tiles(), sector.rect());
        // Reading a coordinate of the last tile keeps the layout's result in use, so the compiler
        // can't drop the work.
        benchmark::DoNotOptimize(sectors.back().tiles().back()->rect().x);
    }
    state.SetItemsProcessed(state.iterations() * kTreemapTiles);
}
BENCHMARK(BM_TreemapTessellated)->Unit(benchmark::kMicrosecond);

struct TreemapBenchRect {
    double x, y, w, h;
};

// The squarified layout written out over plain doubles.
void treemapBenchSquarify(const std::vector<double>& weights, TreemapBenchRect bounds,
                          std::vector<TreemapBenchRect>& out) {
    out.clear();
    double total = 0;
    for (const double weight : weights)
        total += weight;
    const double scale = bounds.w * bounds.h / total;
    std::size_t first = 0;
    while (first < weights.size()) {
        // A strip is laid against the shorter side, which keeps its tiles closer to squares. At 6
        // by 4 it is a column of height 4. The remaining 3 by 4 gets a row of width 3.
        const bool alongX = bounds.h <= bounds.w;
        const double side = alongX ? bounds.h : bounds.w;
        double sum = 0;
        // Starting from the largest double lets the first tile of a strip in, so a strip is not
        // empty and the outer loop moves forward.
        double worst = std::numeric_limits<double>::max();
        std::size_t end = first;
        while (end < weights.size()) {
            const double area = weights[end] * scale;
            const double t = (sum + area) / side;
            double trial = 0;
            // The ratio is the longer side over the shorter, so 1 is a square. Adding a tile
            // changes the thickness t and with it the shape of those already in the strip, so all
            // are measured again. In the example one six gives 2.67, two give 1.5, and a further 4
            // would bring it back to 2.67 and is refused.
            for (std::size_t i = first; i <= end; ++i) {
                const double l = weights[i] * scale / t;
                trial = std::max(trial, l < t ? t / l : l / t);
                if (trial > worst)
                    break;
            }
            if (trial > worst)
                break;
            sum += area;
            worst = trial;
            ++end;
        }
        // The refused tile's area was not added to sum, so this is the thickness of the accepted
        // tiles alone.
        const double t = sum / side;
        double offset = alongX ? bounds.y : bounds.x;
        for (std::size_t i = first; i < end; ++i) {
            const double l = weights[i] * scale / t;
            out.push_back(alongX ? TreemapBenchRect{bounds.x, offset, t, l}
                                 : TreemapBenchRect{offset, bounds.y, l, t});
            offset += l;
        }
        // The strip is cut off the remaining area: after the column of two sixes, x moves on by 3
        // and the width falls from 6 to 3.
        bounds = alongX ? TreemapBenchRect{bounds.x + t, bounds.y, bounds.w - t, bounds.h}
                        : TreemapBenchRect{bounds.x, bounds.y + t, bounds.w, bounds.h - t};
        first = end;
    }
}

void BM_TreemapLoopAnchor(benchmark::State& state) {
    const auto weights = treemapBenchWeights();
    // Summed ahead of the loop, as the sector objects do in their constructor, so neither side
    // pays for it in the measured time.
    std::vector<double> sectorWeights;
    for (const auto& sector : weights) {
        double sum = 0;
        for (const double weight : sector)
            sum += weight;
        sectorWeights.push_back(sum);
    }
    std::vector<TreemapBenchRect> sectorRects;
    // These vectors live across the passes. clear() keeps their capacity, so later passes fill
    // them without new allocations.
    std::vector<std::vector<TreemapBenchRect>> tiles(weights.size());
    for (auto _ : state) {
        treemapBenchSquarify(sectorWeights, {0, 0, 1920, 1080}, sectorRects);
        // One rectangle per weight in the same order means that sectorRects[s] belongs to
        // weights[s].
        for (std::size_t s = 0; s < weights.size(); ++s)
            treemapBenchSquarify(weights[s], sectorRects[s], tiles[s]);
        benchmark::DoNotOptimize(tiles.back().back().x);
    }
    state.SetItemsProcessed(state.iterations() * kTreemapTiles);
}
BENCHMARK(BM_TreemapLoopAnchor)->Unit(benchmark::kMicrosecond);

} // namespace

// The third value is the highest ratio aimed for. Only the table pair was registered with
// UseRealTime(), so only its names have the "/real_time" suffix.
const std::vector<bench::RatioPair> kReportPartsRatios = {
    {"BM_ReportPartsCollected/real_time", "BM_ReportPartsLoopAnchor/real_time", 1.3},
    {"BM_TreemapTessellated", "BM_TreemapLoopAnchor", 1.5},
};

} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kReportPartsRatios)
