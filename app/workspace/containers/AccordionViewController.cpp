#include "workspace/containers/AccordionViewController.h"

#include "controls/views/ColoredView.h"
#include "workspace/containers/AccordeonItemViewController.h"
#include "workspace/containers/AccordeonSplitView.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

// [[x, y], [width, height]]
nlohmann::json rectJson(const QRectF& rect) {
    return nlohmann::json::array(
        {nlohmann::json::array({rect.x(), rect.y()}), nlohmann::json::array({rect.width(), rect.height()})});
}

bool readNumber(const nlohmann::json& value, double& out) {
    if (!value.is_number()) {
        return false;
    }
    out = value.get<double>();
    return std::isfinite(out);
}

std::optional<QRectF> readRect(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_array() || value[0].size() != 2 ||
        !value[1].is_array() || value[1].size() != 2) {
        return std::nullopt;
    }
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    if (!readNumber(value[0][0], x) || !readNumber(value[0][1], y) || !readNumber(value[1][0], width) ||
        !readNumber(value[1][1], height)) {
        return std::nullopt;
    }
    return QRectF(x, y, width, height);
}

// The expanded sections' summed weight and height.
struct ExpandedTotals {
    double weight = 0;
    double height = 0;
    int count = 0;
};

ExpandedTotals expandedTotals(const std::vector<AccordeonItemViewController*>& items) {
    ExpandedTotals totals;
    for (const AccordeonItemViewController* item : items) {
        if (!item->isCollapsed) {
            totals.weight += item->weight.value_or(0);
            totals.height += item->height();
            ++totals.count;
        }
    }
    return totals;
}

} // namespace

AccordionViewController::AccordionViewController(QWidget* parent)
    : QWidget(parent), splitView_(new AccordeonSplitView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitView_);
    splitView_->constrainSplitPosition = [this](int position, int index) {
        return static_cast<int>(std::lround(constrainSplitPosition(position, index)));
    };
    connect(splitView_, &QSplitter::splitterMoved, this, [this](int, int) { updateWeights(); });
}

AccordionViewController::~AccordionViewController() = default;

std::unique_ptr<AccordionViewController>
AccordionViewController::restore(const nlohmann::json& saved, std::string& error, QWidget* parent) {
    auto made = std::make_unique<AccordionViewController>(parent);
    if (!saved.is_object() || !saved.contains("accordionWeights")) {
        return made;
    }
    const auto fail = [&error](const char* what) {
        error = std::string("The accordion's saved ") + what + " cannot be read.";
        return nullptr;
    };
    const nlohmann::json& weights = saved["accordionWeights"];
    if (!weights.is_array()) {
        return fail("weights");
    }
    std::vector<double> readWeights;
    for (const nlohmann::json& value : weights) {
        double weight = 0;
        if (!readNumber(value, weight)) {
            return fail("weights");
        }
        readWeights.push_back(weight);
    }
    const auto visibility = saved.find("accordionVisibility");
    if (visibility == saved.end() || !visibility->is_array()) {
        return fail("collapsed flags");
    }
    std::vector<bool> readVisibility;
    for (const nlohmann::json& value : *visibility) {
        if (!value.is_boolean()) {
            return fail("collapsed flags");
        }
        readVisibility.push_back(value.get<bool>());
    }
    const auto frames = saved.find("accordionInnerFrames");
    if (frames == saved.end() || !frames->is_array()) {
        return fail("section frames");
    }
    std::vector<QRectF> readFrames;
    for (const nlohmann::json& value : *frames) {
        const std::optional<QRectF> rect = readRect(value);
        if (!rect) {
            return fail("section frames");
        }
        readFrames.push_back(*rect);
    }
    const auto frame = saved.find("accordionFrame");
    const std::optional<QRectF> readFrame = frame == saved.end() ? std::nullopt : readRect(*frame);
    if (!readFrame) {
        return fail("frame");
    }
    made->accordionWeights = std::move(readWeights);
    made->accordionVisibility = std::move(readVisibility);
    made->accordionFrames = std::move(readFrames);
    made->accordionFrame = *readFrame;
    if (!made->accordionFrame.isEmpty()) {
        made->setGeometry(made->accordionFrame.toRect());
    }
    return made;
}

nlohmann::json AccordionViewController::toJson() const {
    nlohmann::json frames = nlohmann::json::array();
    nlohmann::json weights = nlohmann::json::array();
    nlohmann::json visibility = nlohmann::json::array();
    for (const AccordeonItemViewController* item : accordionItems) {
        frames.push_back(rectJson(QRectF(item->geometry())));
        weights.push_back(item->weight.value_or(0));
        visibility.push_back(item->isCollapsed);
    }
    return {{"accordionFrame", rectJson(QRectF(geometry()))},
            {"accordionInnerFrames", std::move(frames)},
            {"accordionWeights", std::move(weights)},
            {"accordionVisibility", std::move(visibility)}};
}

AccordeonItemViewController* AccordionViewController::addItem(const QString& title, QWidget* content,
                                                              double weight) {
    const std::size_t place = accordionItems.size();
    double sectionWeight = weight;
    bool collapsed = false;
    // A section beyond the saved arrays takes the host's weight, expanded.
    if (accordionWeights && accordionVisibility && place < accordionWeights->size() &&
        place < accordionVisibility->size()) {
        sectionWeight = (*accordionWeights)[place];
        collapsed = (*accordionVisibility)[place];
    }
    auto* item = new AccordeonItemViewController(this, title, content, sectionWeight, collapsed);
    if (accordionFrames && place < accordionFrames->size()) {
        item->resize((*accordionFrames)[place].size().toSize());
    }
    accordionItems.push_back(item);
    splitView_->addWidget(item);
    splitView_->setCollapsible(splitView_->count() - 1, false);
    if (accordionVisibility && accordionVisibility->size() == accordionItems.size()) {
        bool all = true;
        for (AccordeonItemViewController* section : accordionItems) {
            section->contentView->setHidden(section->isCollapsed);
            section->setHeightConstraintActive(section->isCollapsed);
            all = all && section->isCollapsed;
        }
        AccordeonItemViewController* last = accordionItems.back();
        last->setHeightConstraintActive(!all && last->isCollapsed);
    }
    return item;
}

void AccordionViewController::setCollapsed(AccordeonItemViewController& item, bool collapsed, bool resize) {
    isCollapsing = true;
    const bool all =
        std::all_of(accordionItems.begin(), accordionItems.end(),
                    [](const AccordeonItemViewController* section) { return section->isCollapsed; });
    item.contentView->setHidden(collapsed);
    item.setHeightConstraintActive(collapsed);
    // A collapsed last section keeps header height while another is
    // expanded; with every section collapsed it takes the remaining height.
    if (!accordionItems.empty()) {
        AccordeonItemViewController* last = accordionItems.back();
        last->setHeightConstraintActive(!all && last->isCollapsed);
    }
    if (resize) {
        distributeHeights();
    }
    update();
    splitView_->update();
    for (AccordeonItemViewController* section : accordionItems) {
        section->update();
    }
    isCollapsing = false;
}

void AccordionViewController::distributeHeights() {
    const int count = static_cast<int>(accordionItems.size());
    if (count <= 1) {
        return;
    }
    const ExpandedTotals totals = expandedTotals(accordionItems);
    const int available = std::max(0, splitView_->height() - splitView_->handleWidth() * (count - 1));
    // With no expanded weight or height to go by, the expanded sections
    // share what they have (or the whole height) equally.
    const double shared = totals.height > 0 ? totals.height : available;
    QList<int> sizes;
    int used = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const AccordeonItemViewController* item = accordionItems[static_cast<std::size_t>(i)];
        double height = AccordeonItemViewController::headerHeight;
        if (!item->isCollapsed) {
            height = totals.weight > 0 && totals.height > 0
                         ? totals.height * item->weight.value_or(0) / totals.weight
                         : shared / std::max(totals.count, 1);
        }
        const int rounded = static_cast<int>(std::lround(height));
        sizes.push_back(rounded);
        used += rounded;
    }
    sizes.push_back(std::max(0, available - used));
    splitView_->setSizes(sizes);
}

double AccordionViewController::constrainSplitPosition(double position, int index) {
    if (index < 0 || index + 1 >= static_cast<int>(accordionItems.size())) {
        return position;
    }
    AccordeonItemViewController* upper = accordionItems[static_cast<std::size_t>(index)];
    AccordeonItemViewController* lower = accordionItems[static_cast<std::size_t>(index) + 1];
    if (lower->geometry().top() - position > collapsedLength && !isCollapsing && lower->isCollapsed) {
        reopenByDrag(*lower);
    }
    if (position - upper->geometry().top() > collapsedLength && !isCollapsing && upper->isCollapsed) {
        reopenByDrag(*upper);
    }
    return position;
}

void AccordionViewController::reopenByDrag(AccordeonItemViewController& item) {
    item.isCollapsed = false;
    item.updateArrowImage();
    setCollapsed(item, false, false);
}

void AccordionViewController::updateWeights() {
    if (!didFirstResize || isCollapsing) {
        return;
    }
    const ExpandedTotals totals = expandedTotals(accordionItems);
    if (totals.height <= 0) {
        return;
    }
    for (AccordeonItemViewController* item : accordionItems) {
        if (!item->isCollapsed) {
            item->weight = totals.weight * item->height() / totals.height;
        }
    }
}

void AccordionViewController::showEvent(QShowEvent* event) {
    didFirstResize = true;
    QWidget::showEvent(event);
}

} // namespace quantelo
