// The hot keys' press path and their validation.
// (1) 10,000 presses of Option+X through the application's input monitor to
//     HotKeyManager::handleKeyDown and a chart panel's counting action,
//     against the same presses dispatched by 72 QShortcuts (one per default
//     hot key) to a counting slot, in the same program. Goal: at most 1.2×
//     and under 20 µs a press.
// (2) HotKeyValidator::validateAll over the 72 default hot keys. Goal: under
//     5 ms a pass.

#include "controls/keys/HotKeyHelper.h"
#include "settings/HotKeyInputMonitor.h"
#include "settings/HotKeyManager.h"
#include "settings/HotKeyResponder.h"
#include "settings/HotKeyValidator.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

constexpr int kPresses = 10000;

// A chart panel that counts its zoom-ins.
class CountingChart : public QWidget, public HotKeyResponder {
public:
    std::optional<std::string> hotKeyRegistryName() const override { return "ChartPanelViewController"; }
    bool performHotKeyAction(HotKeyAction action, std::optional<std::int64_t>) override {
        if (action != HotKeyAction::zoomIn) {
            return false;
        }
        ++zoomIns;
        return true;
    }
    long zoomIns = 0;
};

// The window with the panel and a focused field inside it.
struct PressWindow {
    QApplication& application = bench::widgetBenchApplication();
    QWidget window;
    CountingChart* chart = new CountingChart;
    QLineEdit* field = new QLineEdit;

    PressWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(chart);
        auto* inner = new QVBoxLayout(chart);
        inner->addWidget(field);
        window.resize(300, 200);
        window.show();
        field->setFocus();
        QApplication::processEvents();
    }
};

void pressOptionX(QWidget* target) { QTest::keyClick(target, Qt::Key_X, Qt::AltModifier); }

void BM_HotKeysThroughTheMonitor(benchmark::State& state) {
    PressWindow presses;
    auto manager = std::make_shared<HotKeyManager>();
    HotKeyInputMonitor monitor(manager);
    presses.application.installEventFilter(&monitor);
    manager->setLastResponder(presses.chart);
    for (auto _ : state) {
        for (int i = 0; i < kPresses; ++i) {
            pressOptionX(presses.field);
        }
    }
    presses.application.removeEventFilter(&monitor);
    if (presses.chart->zoomIns != static_cast<long>(state.iterations()) * kPresses) {
        state.SkipWithError("a press did not reach the panel once");
    }
    state.counters["us_per_press"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPresses,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_QShortcutsToASlot(benchmark::State& state) {
    PressWindow presses;
    HotKeyManager defaults;
    long triggered = 0;
    std::vector<std::unique_ptr<QShortcut>> shortcuts;
    for (const auto& group : defaults.groups()) {
        for (const auto& [key, hotkey] : group->entries()) {
            auto shortcut = std::make_unique<QShortcut>(HotKeyHelper::keySequence(*hotkey), presses.chart);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            // Only the first of a repeated combination answers.
            QObject::connect(shortcut.get(), &QShortcut::activated, [&triggered] { ++triggered; });
            QObject::connect(shortcut.get(), &QShortcut::activatedAmbiguously, [&triggered] { ++triggered; });
            shortcuts.push_back(std::move(shortcut));
        }
    }
    for (auto _ : state) {
        for (int i = 0; i < kPresses; ++i) {
            pressOptionX(presses.field);
        }
    }
    if (triggered != static_cast<long>(state.iterations()) * kPresses) {
        state.SkipWithError("a press did not reach a shortcut once");
    }
    state.counters["us_per_press"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPresses,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ValidateAll(benchmark::State& state) {
    bench::widgetBenchApplication();
    HotKeyManager manager;
    HotKeyValidator validator(manager, manager.systemShortcuts());
    for (auto _ : state) {
        validator.validateAll(nullptr);
    }
}

BENCHMARK(BM_HotKeysThroughTheMonitor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QShortcutsToASlot)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ValidateAll)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kHotKeysRatios = {
    {"BM_HotKeysThroughTheMonitor/iterations:3", "BM_QShortcutsToASlot/iterations:3", 1.2},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kHotKeysRatios)
