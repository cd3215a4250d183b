/*
 * Carries out one chart command at a time by unpacking its untyped value and writing it into the
 * chart's model. The outer call marks the command as active, and the inner one switches on the
 * kind of its item. Fields that model methods read are written before those methods run, and the
 * model's notices reach listeners while the command is still active.
 */
#include "chart/core/ChartMVCController.h"

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartMVCModelItem.h"

namespace quantelo {

namespace {

template <typename T>
std::optional<T> valueAs(const std::any& value) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The held type
    // must match exactly: an int does not pass for a bool, nor a shared_ptr to a non-const
    // SymbolInfo for a SymbolPtr.
    if (const T* typed = std::any_cast<T>(&value)) {
        return *typed;
    }
    return std::nullopt;
}

} // namespace

ChartMVCController::ChartMVCController(ChartAccess chart) : chart_(std::move(chart)) {}

void ChartMVCController::runCommand(const MVCCommandBase<ModelDataType>& command, const std::any& value) {
    if (activeCommand != nullptr) {
        return;
    }
    activeCommand = &command;
    execute(command, value);
    activeCommand = nullptr;
}

void ChartMVCController::execute(const MVCCommandBase<ModelDataType>& command, const std::any& value) {
    ChartMVCModel* model = chart_.model ? chart_.model() : nullptr;
    if (model == nullptr || !command.modeItem) {
        return;
    }
    switch (command.modeItem->itemType) {
    case ModelDataType::tfi: model->setTimeFrameInfo(valueAs<TimeFrameInfo>(value)); break;
    case ModelDataType::range:
        model->periodDesc = valueAs<PeriodDesc>(value);
        if (model->periodDesc) {
            model->applyRange(*model->periodDesc);
        }
        break;
    case ModelDataType::style:
        if (const auto style = valueAs<ChartDrawingType>(value)) {
            model->applyStyle(*style);
        }
        break;
    case ModelDataType::instrument:
        model->setSymbol(valueAs<ChartMVCModel::SymbolPtr>(value).value_or(nullptr));
        break;
    case ModelDataType::account:
        model->setAccount(valueAs<ChartMVCModel::AccountPtr>(value).value_or(nullptr));
        break;
    case ModelDataType::historyType:
        if (const auto type = valueAs<ChartHistoryTypeEnum>(value)) {
            // recalculateTimeFrameInfo resolves the bar type from this field, so the new type has
            // to be in place first.
            model->chartHistoryType = *type;
            model->recalculateTimeFrameInfo();
        }
        break;
    case ModelDataType::showAllSessions:
        model->showAllSessions = valueAs<bool>(value).value_or(true);
        model->applySymbolAndAccount();
        model->modelItemChanged.notifyChanged(
            MVCModelItemBase<ModelDataType>(ModelDataType::showAllSessions));
        break;
    case ModelDataType::showEmptyBars:
        if (const auto shown = valueAs<bool>(value)) {
            model->showZeroes = *shown;
            model->post(ModelDataType::showEmptyBars, true);
        }
        if (chart_.recalculateMainSeries) {
            chart_.recalculateMainSeries();
        }
        break;
    case ModelDataType::lastDate:
        if (const auto date = valueAs<Date>(value)) {
            // In `last` mode a date of another day holds only until the next historyTo() call,
            // which puts today's end in its place.
            model->storedHistoryTo = *date;
        }
        break;
    }
}

} // namespace quantelo
