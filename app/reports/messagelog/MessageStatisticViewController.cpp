/*
 * Opens a window with a pie chart and a legend over a fixed set of figures, and acts as the data
 * source of both. present() stores the figures and the description before loadViewIfNeeded(),
 * because that step copies the description into a label and sums the totals once. From then on
 * chart and legend pull their entries by index through itemAt() and colorAt(). The pop-up's
 * current text decides which figure counts, and changing it only schedules a repaint that asks for
 * everything again.
 */
#include "reports/messagelog/MessageStatisticViewController.h"

#include "controls/inputs/KXPopUpButton.h"
#include "theme/Colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>
#include <random>
#include <utility>

namespace quantelo {

namespace {

// One generator for the process, seeded once: the colours of a run follow
// each other the same way every time.
double messageStatisticRandom() {
    // Function statics, so all windows draw from one sequence: a second window continues where the
    // first stopped and can give the same type another colour.
    static std::mt19937_64 generator(0x5EED);
    static std::uniform_real_distribution<double> unit(0.0, 1.0);
    return unit(generator);
}

} // namespace

MessageStatisticViewController::MessageStatisticViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MessageStatisticViewController"));
}

MessageStatisticViewController::~MessageStatisticViewController() {
    // The chart is a child widget, deleted only in the QWidget base destructor. The map and the
    // data source base are gone by then, so the pointer is cleared while they still exist.
    if (pieChartView_ != nullptr) {
        pieChartView_->dataSource = nullptr;
    }
}

void MessageStatisticViewController::loadViewIfNeeded() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    lblChartDescription_ = new QLabel(chartDescription, this);
    lblChartDescription_->setObjectName(QStringLiteral("MessageStatisticChartDescription"));
    QFont heading = lblChartDescription_->font();
    heading.setBold(true);
    lblChartDescription_->setFont(heading);
    layout->addWidget(lblChartDescription_);
    auto* measureRow = new QHBoxLayout();
    lblPopupDescription_ = new QLabel(QStringLiteral("Show by:"), this);
    puSortRule_ = new KXPopUpButton(this);
    puSortRule_->setObjectName(QStringLiteral("MessageStatisticSortRule"));
    puSortRule_->addItem(QStringLiteral("Length"));
    puSortRule_->addItem(QStringLiteral("Count"));
    puSortRule_->setCurrentIndex(0);
    measureRow->addWidget(lblPopupDescription_);
    measureRow->addWidget(puSortRule_);
    measureRow->addStretch(1);
    layout->addLayout(measureRow);
    auto* body = new QHBoxLayout();
    pieChartView_ = new PieChartView(this);
    pieChartView_->setMinimumSize(260, 260);
    legendPlaceholder_ = new QWidget(this);
    legendPlaceholder_->setObjectName(QStringLiteral("MessageStatisticLegendPlaceholder"));
    legendPlaceholder_->setMinimumWidth(240);
    body->addWidget(pieChartView_, 3);
    body->addWidget(legendPlaceholder_, 2);
    layout->addLayout(body, 1);
    // Connected after the items and the first index are in place, so filling the pop-up triggers
    // no redraw.
    connect(puSortRule_, &QComboBox::currentIndexChanged, this, [this] { reloadChart(); });
    pieChartView_->dataSource = this;
    pieChartView_->installLegend(*legendPlaceholder_);
    totalCount = 0;
    totalLength = 0;
    // Both totals are taken now, so switching the measure needs no new pass; figures changed later
    // would no longer match them.
    for (const auto& [name, figures] : statisticDictionary) {
        totalCount += figures.count;
        totalLength += figures.length;
    }
    applyColors();
    resize(620, 400);
    pieChartView_->update();
}

void MessageStatisticViewController::showEvent(QShowEvent* event) {
    loadViewIfNeeded();
    // Applied on every show, so a theme changed while the window was hidden is picked up. Loading
    // comes first because both labels are used unchecked.
    applyColors();
    QWidget::showEvent(event);
}

void MessageStatisticViewController::applyColors() {
    const QColor text = Colors::shared().textFieldTextColor();
    for (QLabel* label : {lblChartDescription_, lblPopupDescription_}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }
    // Readable on the window in both themes.
    if (pieChartView_ != nullptr) {
        pieChartView_->legendTextColor = text;
        pieChartView_->reloadLegend();
    }
    setAutoFillBackground(true);
    QPalette own = palette();
    own.setColor(QPalette::Window, Colors::shared().windowsBackground());
    setPalette(own);
}

void MessageStatisticViewController::reloadChart() {
    if (pieChartView_ != nullptr) {
        pieChartView_->update();
    }
}

QString MessageStatisticViewController::measure() const {
    return puSortRule_ != nullptr ? puSortRule_->currentText() : QString();
}

// Has to follow the same measure as itemAt(), since a slice is its item's value divided by this
// total. The texts compared are the labels added in loadViewIfNeeded(); any other text, or a call
// before the pop-up exists, gives 0.
double MessageStatisticViewController::chartTotal() const {
    const QString by = measure();
    if (by == QLatin1String("Count")) {
        return static_cast<double>(totalCount);
    }
    if (by == QLatin1String("Length")) {
        return static_cast<double>(totalLength);
    }
    return 0;
}

MessageStatistics::const_iterator MessageStatisticViewController::entryAt(std::size_t index) const {
    if (index >= statisticDictionary.size()) {
        return statisticDictionary.end();
    }
    // Entries follow the map's key order, so an index means the same type for slice, legend row
    // and colour. Reaching index n takes n steps.
    return std::next(statisticDictionary.begin(), static_cast<std::ptrdiff_t>(index));
}

PieChartItem MessageStatisticViewController::itemAt(std::size_t index) const {
    const auto entry = entryAt(index);
    if (entry == statisticDictionary.end()) {
        return PieChartItem(QString(), 0);
    }
    const MessageStatisticData& figures = entry->second;
    // Length 120 and count 3 under "logon" read "logon: length - 120, count - 3" whatever the
    // measure; the value is 120 by "Length" and 3 by "Count".
    const QString name = QString::fromStdString(entry->first) + QStringLiteral(": length - ") +
                         QString::number(figures.length) + QStringLiteral(", count - ") +
                         QString::number(figures.count);
    const QString by = measure();
    double value = 0;
    if (by == QLatin1String("Count")) {
        value = static_cast<double>(figures.count);
    } else if (by == QLatin1String("Length")) {
        value = static_cast<double>(figures.length);
    }
    return PieChartItem(name, value);
}

QColor MessageStatisticViewController::colorAt(std::size_t index) {
    const auto entry = entryAt(index);
    if (entry == statisticDictionary.end()) {
        return QColor(Qt::gray);
    }
    const auto held = itemColors.find(entry->first);
    if (held != itemColors.end()) {
        return held->second;
    }
    // Separate statements fix the order of the draws; as arguments of one call they could be
    // evaluated in any order.
    const double red = messageStatisticRandom();
    const double green = messageStatisticRandom();
    const double blue = messageStatisticRandom();
    const QColor made =
        QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 1.0f);
    itemColors.emplace(entry->first, made);
    return made;
}

MessageStatisticViewController* MessageStatisticViewController::present(QWidget& over,
                                                                        MessageStatistics figures,
                                                                        const QString& description) {
    auto* window = new MessageStatisticViewController(&over);
    window->setWindowFlag(Qt::Window);
    // Closing deletes the window, so the returned pointer must not be used after that. Modality is
    // set before show() because a window already visible would not take it up.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::WindowModal);
    window->statisticDictionary = std::move(figures);
    window->chartDescription = description;
    window->loadViewIfNeeded();
    window->show();
    return window;
}

} // namespace quantelo
