#pragma once

#include "chart/core/ChartDrawingType.h"
#include "chart/core/ChartHistoryTypeEnum.h"
#include "chart/core/ModelDataType.h"
#include "chart/core/PeriodDesc.h"
#include "foundation/dates/DateUtils.h"
#include "history/TimeFrameInfo.h"
#include "platform/mvc/MVCModelBase.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
class SymbolInfo;

// What a chart shows: symbol, account, time frame, history window, drawing
// style and data options. Changes arrive as commands through the chart's
// controller; every change is announced to the listeners at once, before the
// change's operation goes on. The time frame is normalised on assignment and
// the styles and history ranges it allows are kept beside it. Main thread
// only.
class ChartMVCModel : public MVCModelBase<ModelDataType> {
public:
    using SymbolPtr = std::shared_ptr<const SymbolInfo>;
    using AccountPtr = std::shared_ptr<const Account>;

    ChartMVCModel();

    // True while the chart applies stored settings.
    bool propertyInitialization = false;

    const AccountPtr& account() const { return account_; }
    // A different account object rebuilds the time frame and announces
    // `account`.
    void setAccount(AccountPtr account);

    const SymbolPtr& prevSymbol() const { return prevSymbol_; }
    const SymbolPtr& symbol() const { return symbol_; }
    // Keeps the current symbol as the previous one (always), then takes the
    // new one; a different symbol rebuilds the time frame and announces
    // `instrument` last.
    void setSymbol(SymbolPtr symbol);

    const std::optional<TimeFrameInfo>& timeFrameInfo() const { return timeFrameInfo_; }
    // Normalises and stores a time frame (none stores nothing), renews the
    // allowed styles and ranges, and announces `style`, `range` (no reload)
    // and `tfi`.
    void setTimeFrameInfo(std::optional<TimeFrameInfo> timeFrame);

    // False: the main trading session only.
    bool showAllSessions = true;
    ChartHistoryTypeEnum chartHistoryType = ChartHistoryTypeEnum::default_;
    // Empty bars shown.
    bool showZeroes = false;
    // The history depth: koef units of period minutes.
    std::optional<PeriodDesc> periodDesc = PeriodDesc{1440, 1};
    // Start of the history window; the history loader moves it back when it
    // asks for older bars.
    Date historyFrom;
    // The stored end of the history window, as historyTo() starts from it.
    Date storedHistoryTo;
    ChartHistoryRangeMode rangeMode = ChartHistoryRangeMode::last;
    ChartDrawingType chartDrawingType = ChartDrawingType::candle;
    // The style last chosen for each kind of time frame.
    std::map<std::string, ChartDrawingType> currentTFTypeSelectedStyle;
    std::vector<ChartDrawingType> currentAllowedStyles;
    std::vector<PeriodDesc> currentAllowedPeriods;

    // The end of the history window. Anchored to the last day: once the date
    // has moved on, the stored end becomes the current day at 23:59:59.
    Date historyTo();
    // Moves historyFrom back from the end by the range (months, working days,
    // minutes or years); another period leaves it.
    void applyRange(const PeriodDesc& range);
    // Chooses the style and remembers it for the time frame's kind.
    void applyStyle(ChartDrawingType style);
    // With both a symbol and an account: the stored time frame for them, or
    // the first one (period 123 of the instrument's chart bar type).
    void applySymbolAndAccount();
    // The time frame again under the current history type; announces
    // `historyType`.
    void recalculateTimeFrameInfo();
    void updateAllowedStyles();
    void updateAllowedPeriods(bool resetRange, bool allowRefresh);

    // Posts a notice of the kind to every listener.
    void post(ModelDataType type, bool allowRefresh);

    // The styles a time frame may be drawn in, in menu order.
    static std::vector<ChartDrawingType> allowedStyles(const std::optional<TimeFrameInfo>& timeFrame);
    // The kind of a time frame the chosen style is remembered by: the data
    // type's name, or "1Tick", "Range", "Time".
    static std::optional<std::string> timeFrameTypeKey(const std::optional<TimeFrameInfo>& timeFrame);

    // The clock the history window reads; the system's by default.
    std::function<Date()> now = dateNow;

private:
    AccountPtr account_;
    SymbolPtr prevSymbol_;
    SymbolPtr symbol_;
    std::optional<TimeFrameInfo> timeFrameInfo_;
};

} // namespace quantelo
