// A chart panel file of many drawings, read and written as the terminal
// does: the panel's text read with its drawing records decoded as each is
// read and its panes decoded (restore), and the restored panes encoded into
// the panel's document and written as the workspace writes a panel file
// (save). Two files: 20,000 drawings of five kinds (horizontal and vertical
// lines, trend lines, rectangles, Fibonacci retracements), and one polygon of
// 200,000 points, each as the terminal writes it.
// Anchor in the same program: nlohmann-json parsing the same text into a
// plain document, and dumping that document again (without spaces, as the
// panel file's drawings are written).
// Goals: restore and save each at most 2× its anchor (Release, one core);
// the restore's peak heap (counter peak_vs_document) at most 3× the plain
// document's.

#include "BenchFolder.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/ToolRecordsReadAhead.h"
#include "chart/tools/ToolViewEncoder.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowEncoder.h"
#include "platform/AppFolders.h"
#include "platform/JsonFileStore.h"
#include "workspace/panel/PanelRegistry.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

// The heap in use and its peak, for the memory counters. Counted only in a
// program of its own: a build with the tests links every benchmark into one
// program, and leaves the allocator alone.
namespace {
std::atomic<long long> heapInUse{0};
std::atomic<long long> heapPeak{0};
} // namespace

#if !defined(QUANTELO_BENCH_ONE_PROGRAM)
namespace {

void* counted(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    const long long now = heapInUse += static_cast<long long>(malloc_usable_size(p));
    long long peak = heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return p;
}

void uncounted(void* p) noexcept {
    if (p != nullptr) {
        heapInUse -= static_cast<long long>(malloc_usable_size(p));
        std::free(p);
    }
}
} // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
// std::stable_sort's buffer comes from the nothrow form and goes back through
// the plain delete: both must be this replacement's.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { uncounted(p); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }
#endif

namespace quantelo {
namespace {

constexpr int kDrawings = 20000;
constexpr int kPolygonPoints = 200000;

// The heap's peak above its level at the start of the measured work.
struct PeakHeap {
    long long base = heapInUse.load();
    PeakHeap() { heapPeak = base; }
    long long growth() const { return heapPeak.load() - base; }
};

struct PanelFile {
    std::string text;
    long long documentBytes = 0; // the plain document's heap
};

double timeOf(int i) { return 1.7e12 + 60000.0 * i; }

std::shared_ptr<DataCacheTool> drawing(DataCacheToolToolType type, int i) {
    auto tool = DataCacheTool::makeForType(type, DataCacheTool::Environment{});
    tool->chartId = 4711;
    for (int p = 0; p < tool->points.count(); ++p) {
        tool->points.setPoint(
            std::make_shared<Point>(std::vector<double>{timeOf(i + 5 * p), 1.08 + 0.0001 * ((i + p) % 97)}),
            p);
    }
    return tool;
}

// The panel's text as the workspace writes it, its one pane holding `tools`.
std::string panelTextOf(const std::vector<std::shared_ptr<DataCacheTool>>& tools) {
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const auto& tool : tools) {
        ToolViewEncoder record;
        record.tool = tool;
        records.push_back(record.toJson());
    }
    nlohmann::ordered_json pane = ChartWindowEncoder{}.toJson();
    pane[chartWindowEncoderKeyText(ChartWindowEncoderKeys::toolViews)] = std::move(records);
    nlohmann::ordered_json panel = nlohmann::ordered_json::object();
    panel["chartId"] = 4711;
    panel["windowEncoders"] = nlohmann::ordered_json::array({std::move(pane)});
    return panelFileText(panel);
}

PanelFile made(std::string text) {
    PanelFile file;
    file.text = std::move(text);
    PeakHeap heap;
    nlohmann::json document = nlohmann::json::parse(file.text);
    file.documentBytes = std::max(1LL, heapInUse.load() - heap.base);
    benchmark::DoNotOptimize(document);
    return file;
}

struct PanelFileScene {
    bench::BenchFolder folder{"quantelo-bench-chart-panel-file"};
    ScopedDataFolder dataGuard{folder.string()};
    PanelFile drawings;
    PanelFile polygon;

    PanelFileScene() {
        bench::widgetBenchApplication();
        Chart::registerToolLibrary();
        const DataCacheToolToolType kinds[] = {DataCacheToolToolType::horizontalLine,
                                               DataCacheToolToolType::verticalLine,
                                               DataCacheToolToolType::line, DataCacheToolToolType::rectangle,
                                               DataCacheToolToolType::fibonacciRetracement};
        std::vector<std::shared_ptr<DataCacheTool>> tools;
        for (int i = 0; i < kDrawings; ++i) {
            tools.push_back(drawing(kinds[i % 5], i));
        }
        drawings = made(panelTextOf(tools));
        tools.clear();
        auto shape = drawing(DataCacheToolToolType::polygon, 0);
        while (shape->points.count() < kPolygonPoints) {
            shape->addPoint(1);
        }
        for (int p = 0; p < kPolygonPoints; ++p) {
            shape->points.setPoint(
                std::make_shared<Point>(std::vector<double>{timeOf(p), 1.08 + 0.0001 * (p % 97)}), p);
        }
        polygon = made(panelTextOf({shape}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    const PanelFile& file(int which) const { return which == 0 ? drawings : polygon; }
};

PanelFileScene& panelFileScene() {
    static PanelFileScene s;
    return s;
}

// The panel's restore: its text read with the drawings decoded as they are
// read, the panes decoded, the document freed.
std::vector<ChartWindowEncoder> restored(const std::string& text) {
    ToolRecordsReadAhead read;
    std::optional<nlohmann::json> panel = ChartPanelViewController::readPanelText(text, read);
    std::vector<ChartWindowEncoder> panes =
        ChartPanelViewController::decodedWindowEncoders(panel->at("windowEncoders"), &read);
    releaseJson(*panel);
    return panes;
}

// The panel's save: its panes' records into the panel's document, each
// pane's drawings made as they are written, written as the workspace writes
// a panel file (here into one text rather than in pieces to the file).
std::string saved(const std::vector<ChartWindowEncoder>& panes) {
    nlohmann::ordered_json panel = nlohmann::ordered_json::object();
    panel["chartId"] = 4711;
    std::vector<PanelFileList> lists;
    nlohmann::ordered_json windows = nlohmann::ordered_json::array();
    for (const ChartWindowEncoder& pane : panes) {
        lists.push_back({pane.tools.size(), [&pane](std::size_t i) { return pane.tools[i].toJson(); },
                         [&pane](std::size_t i, const nlohmann::detail::output_adapter_t<char>& out) {
                             pane.tools[i].writeText(out);
                         }});
        windows.push_back(pane.toJson(PanelFileList::marker(lists.size() - 1)));
    }
    panel["windowEncoders"] = std::move(windows);
    return panelFileText(panel, lists);
}

void setCounters(benchmark::State& state, const PanelFile& file, long long peak) {
    state.counters["file_MB"] = static_cast<double>(file.text.size()) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_vs_document"] = static_cast<double>(peak) / static_cast<double>(file.documentBytes);
}

void BM_PanelFileRestore(benchmark::State& state) {
    const PanelFile& file = panelFileScene().file(static_cast<int>(state.range(0)));
    long long peak = 0;
    for (auto _ : state) {
        PeakHeap heap;
        std::vector<ChartWindowEncoder> panes = restored(file.text);
        peak = std::max(peak, heap.growth());
        benchmark::DoNotOptimize(panes.data());
        state.PauseTiming();
        panes.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    setCounters(state, file, peak);
}
BENCHMARK(BM_PanelFileRestore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainJsonParse(benchmark::State& state) {
    const PanelFile& file = panelFileScene().file(static_cast<int>(state.range(0)));
    long long peak = 0;
    for (auto _ : state) {
        PeakHeap heap;
        nlohmann::json document = nlohmann::json::parse(file.text);
        peak = std::max(peak, heap.growth());
        benchmark::DoNotOptimize(document);
        state.PauseTiming();
        document = nullptr;
        state.ResumeTiming();
    }
    setCounters(state, file, peak);
}
BENCHMARK(BM_PlainJsonParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PanelFileSave(benchmark::State& state) {
    const PanelFile& file = panelFileScene().file(static_cast<int>(state.range(0)));
    const std::vector<ChartWindowEncoder> panes = restored(file.text);
    std::size_t written = 0;
    for (auto _ : state) {
        const std::string text = saved(panes);
        written = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["file_MB"] = static_cast<double>(file.text.size()) / 1e6;
    state.counters["written_vs_read"] = static_cast<double>(written) / static_cast<double>(file.text.size());
}
BENCHMARK(BM_PanelFileSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainJsonDump(benchmark::State& state) {
    const PanelFile& file = panelFileScene().file(static_cast<int>(state.range(0)));
    const nlohmann::json document = nlohmann::json::parse(file.text);
    for (auto _ : state) {
        const std::string text = document.dump();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_PlainJsonDump)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kChartPanelFileRatios = {
    {"BM_PanelFileRestore/0", "BM_PlainJsonParse/0", 2.0},
    {"BM_PanelFileRestore/1", "BM_PlainJsonParse/1", 2.0},
    {"BM_PanelFileSave/0", "BM_PlainJsonDump/0", 2.0},
    {"BM_PanelFileSave/1", "BM_PlainJsonDump/1", 2.0},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartPanelFileRatios)
