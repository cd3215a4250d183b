#include "workspace/panel/ToolBarView.h"

#include "controls/inputs/FilterView.h"
#include "controls/inputs/KXTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/model/BoolDynProperty.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPointer>

namespace quantelo {

ToolBarView::ToolBarView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    filterView_ = new FilterView(this);
    filterView_->hide();
    layout->addWidget(filterView_);
    toolBarItem_ = new QAction(QString::fromStdString(localized("panel.menu.ShowToolbar")), this);
    toolBarItem_->setCheckable(true);
    toolBarItem_->setChecked(true);
    connect(toolBarItem_, &QAction::triggered, this, [this] { toggleToolbarVisibility(toolBarItem_); });
    filterItem_ = new QAction(QString::fromStdString(localized("panel.menu.Search")), this);
    QPointer<ToolBarView> weak(this);
    showToolBarDynProperty_ = std::make_shared<BoolDynProperty>(
        true, DynProperty::localizedInit("property.showToolBar", "property.showToolBar"), [weak](bool shown) {
            if (weak) {
                weak->setToolBarShown(shown);
            }
        });
}

ToolBarView::~ToolBarView() = default;

void ToolBarView::updateFilterVisibility() {
    filterView_->setVisible(showFilter);
    if (showFilter) {
        filterView_->searchField()->setFocus();
    } else {
        filterView_->searchField()->clear();
    }
}

void ToolBarView::setToolBarShown(bool shown) {
    shown_ = shown;
    setVisible(shown);
    toolBarItem_->setChecked(shown);
}

void ToolBarView::toggleToolbarVisibility(QAction* /*sender*/) { showToolBarDynProperty_->setValue(!shown_); }

nlohmann::ordered_json ToolBarView::encode() const {
    nlohmann::ordered_json items = nlohmann::ordered_json::object();
    for (const auto& [key, shown] : itemsState) {
        items[key] = shown;
    }
    return {{"itemsState", std::move(items)}};
}

std::optional<ToolBarView::ItemsState> ToolBarView::decodeItemsState(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return std::nullopt;
    }
    ItemsState state;
    const auto items = in.find("itemsState");
    if (items == in.end()) {
        return state;
    }
    if (!items->is_object()) {
        return std::nullopt;
    }
    for (auto it = items->begin(); it != items->end(); ++it) {
        if (!it.value().is_boolean()) {
            return std::nullopt;
        }
        state[it.key()] = it.value().get<bool>();
    }
    return state;
}

} // namespace quantelo
