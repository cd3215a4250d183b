// One frame of 200 stepper text edits against one frame of 200 QLineEdits
// with a QToolButton at each end, both panels in the same window, painted
// offscreen into an image. Goal: at most 1.5× the Qt frame time.

#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <benchmark/benchmark.h>

namespace quantelo {
namespace {

constexpr int kEdits = 200;
constexpr int kStepperPaintColumns = 10;
constexpr QSize kEditSize(120, 24);

QString stepperValue(int index) { return QStringLiteral("%1.25").arg(100 + index); }

// The terminal's stepper edits on the left, the Qt composites on the right.
bench::SideBySidePanels& stepperWindow() {
    static auto* made = new bench::SideBySidePanels(
        kEdits, kStepperPaintColumns,
        [](int index) {
            auto* edit = new LeftRighthButtonTextEdit;
            edit->leftButtonStyle = ButtonTextEditStyle::checked;
            edit->rightButtonStyle = ButtonTextEditStyle::checked;
            edit->leftButtonIsChecked = index % 2 == 0;
            edit->setRightButtonText(QStringLiteral("%"));
            edit->textEdit->setText(stepperValue(index));
            edit->setFixedSize(kEditSize);
            edit->updateLayout();
            return edit;
        },
        [](int index) {
            auto* composite = new QWidget;
            auto* row = new QHBoxLayout(composite);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            auto* left = new QToolButton;
            left->setCheckable(true);
            left->setChecked(index % 2 == 0);
            left->setFixedWidth(20);
            auto* right = new QToolButton;
            right->setText(QStringLiteral("%"));
            right->setFixedWidth(16);
            auto* edit = new QLineEdit(stepperValue(index));
            row->addWidget(left);
            row->addWidget(edit, 1);
            row->addWidget(right);
            composite->setFixedSize(kEditSize);
            return composite;
        });
    return *made;
}

void BM_StepperEditFrame(benchmark::State& state) { bench::paintWidgetFrames(state, stepperWindow().styled); }
BENCHMARK(BM_StepperEditFrame)->Unit(benchmark::kMillisecond);

void BM_QLineEditWithToolButtonsFrame(benchmark::State& state) {
    bench::paintWidgetFrames(state, stepperWindow().plain);
}
BENCHMARK(BM_QLineEditWithToolButtonsFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kStepperPaintRatios = {
    {"BM_StepperEditFrame", "BM_QLineEditWithToolButtonsFrame", 1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kStepperPaintRatios)
