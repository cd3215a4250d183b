#pragma once

// The market consensus panel: the top long (left) and top short (right)
// symbols of one of the server's market consensus scanners, each row with
// its share, a bar in the side's colour and the expert-choice mark. With
// two or more scanners their names are tabs. A click links the row's
// symbol; the context menu opens an order entry (buy from the long side,
// sell from the short one), a chart or the symbol information. Deliveries
// come on the store's thread and are handed to the main thread, the panel
// held weakly. A symbol the terminal does not know is asked of the server
// once and shown when it arrives. The chosen scanner is saved.

#include "controls/tabs/ScrollUnderlinedButtonsGroupDelegate.h"
#include "info/scanners/MarketConsensusItem.h"
#include "instruments/AlgorithmInfo.h"
#include "instruments/AlgorithmSubTypeID.h"
#include "platform/NotificationCenter.h"
#include "theme/KXColor.h"
#include "workspace/panel/BaseViewController.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class QLabel;
class QMenu;
class QStandardItemModel;
class QTableView;

namespace quantelo {

class ColoredView;
class PanelRegistry;
class TableTestObject;
class ScrollUnderlinedButtonGroup;

class MarketConsensusViewController : public BaseViewController, public ScrollUnderlinedButtonsGroupDelegate {
    Q_OBJECT
public:
    QUANTELO_PROPERTY_HOLDER(MarketConsensusViewController)

    static constexpr const char* kRegistryName = "MarketConsensusViewController";
    static constexpr const char* kIdentifier = "panel.marketConsensus.name";
    static constexpr double rowHeight = 25;

    enum class Side { longs, shorts };
    using Item = std::shared_ptr<MarketConsensusItem>;
    using Infos = std::vector<std::shared_ptr<const AlgorithmInfo>>;

    // What the panel opens through the registry; unset: nothing opens.
    struct Services {
        std::function<std::unique_ptr<BaseViewController>()> makeChart;
    };

    explicit MarketConsensusViewController(const PanelContext& context, Services services = {},
                                           QWidget* parent = nullptr);
    ~MarketConsensusViewController() override;

    // Fills the registry's "MarketConsensusViewController" slot.
    static bool registerIn(PanelRegistry& registry);

    QTableView* table(Side side) const { return side == Side::longs ? tableViewLeft_ : tableViewRight_; }
    QLabel* placeholder(Side side) const { return side == Side::longs ? longEmpty_ : shortEmpty_; }
    QLabel* title(Side side) const { return side == Side::longs ? titleLeft_ : titleRight_; }
    ScrollUnderlinedButtonGroup* tabs() const { return scrollUnderlinedButtonGroup_; }
    ColoredView* tabsBackground() const { return underlindedScrollBack_; }
    const std::vector<Item>& items(Side side) const { return side == Side::longs ? longItems_ : shortItems_; }
    const std::vector<std::string>& sortedNames() const { return sortedNames_; }
    const std::optional<std::string>& selectedName() const { return selectedName_; }
    QColor color(Side side) const {
        return (side == Side::longs ? topLongColor_ : topShortColor_).currentColor();
    }
    // How many times each side's table was filled anew.
    int reloads(Side side) const { return side == Side::longs ? longReloads_ : shortReloads_; }
    QMenu* menu(Side side) const { return side == Side::longs ? longMenu_ : shortMenu_; }
    QAction* orderEntryItem(Side side) const;
    QAction* chartItem(Side side) const;
    QAction* symbolInfoItem(Side side) const;

    // A delivery of rows of one kind; any thread.
    void didReceiveAlgorithmInfos(const Infos& infos, AlgorithmSubType subType);
    // The tabs from the offered scanners, then the rows.
    void updateAlgorithmTabs();
    void updateItems();
    void didSelectUnderlinedItem(const std::shared_ptr<UnderlinedItem>& item) override;
    // "INSTRUMENT_NEW": one update 500 ms after the first of a burst.
    void instrumentNew();

    // Pointer presses on a side's table, the row or -1 outside the rows.
    void tableMouseDown(Side side, int row);
    void tableRightMouseDown(Side side, int row);
    // The side's menu made ready to show.
    QMenu* tableMenu(Side side);
    void menuDidClose();
    void showSymbolInfo(Side side);
    void showOrderEntry(Side side);
    void showChart(Side side);

    void encode(nlohmann::ordered_json& object) override;
    void initFromDecoder(const nlohmann::json& object) override;
    void updateAfterReconnect() override;

    DynPropertyList getProperties() override;

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Receiver;

    Side sideOf(const QObject* watched) const;
    // The dividers, headers and selector in the theme's colours.
    void applyThemeColors();
    void reload(Side side);
    void applyColor(Side side, const KXColor& chosen);
    // Test mode: the side's rows as drawn, as its table's accessible description.
    void publishTestSnapshot(Side side);
    Item rightSelected(Side side) const {
        return side == Side::longs ? longRightSelected_ : shortRightSelected_;
    }
    std::shared_ptr<const SymbolInfo> knownSymbol(const Item& item) const;

    const Services services_;
    ScrollUnderlinedButtonGroup* scrollUnderlinedButtonGroup_ = nullptr;
    ColoredView* underlindedScrollBack_ = nullptr;
    ColoredView* dividerHorizontalTop_ = nullptr;
    ColoredView* dividerVertical_ = nullptr;
    ColoredView* headerViewLeft_ = nullptr;
    ColoredView* headerViewRight_ = nullptr;
    QLabel* titleLeft_ = nullptr;
    QLabel* titleRight_ = nullptr;
    QTableView* tableViewLeft_ = nullptr;
    QTableView* tableViewRight_ = nullptr;
    QStandardItemModel* modelLeft_ = nullptr;
    QStandardItemModel* modelRight_ = nullptr;
    QLabel* longEmpty_ = nullptr;
    QLabel* shortEmpty_ = nullptr;

    std::unordered_map<SymbolID, Item> longItemBySymbolID_;
    std::unordered_map<SymbolID, Item> shortItemBySymbolID_;
    std::vector<Item> longItems_;
    std::vector<Item> shortItems_;
    Infos longAlgorithmInfos_;
    Infos shortAlgorithmInfos_;
    // Each theme's colour of the side (the user's choice, else the palette's).
    KXColor topLongColor_;
    KXColor topShortColor_;
    Item longSelected_;
    Item shortSelected_;
    Item longRightSelected_;
    Item shortRightSelected_;
    std::vector<std::string> sortedNames_;
    std::optional<std::string> selectedName_;
    QMenu* longMenu_ = nullptr;
    QMenu* shortMenu_ = nullptr;
    bool updateInstrumentInProcess_ = false;
    // Tradable ids asked for since the last new instrument or reconnect.
    std::set<std::int64_t> requested_;
    int longReloads_ = 0;
    int shortReloads_ = 0;

    // Made in test mode only (development and test builds).
    std::shared_ptr<TableTestObject> longTableTestObject_;
    std::shared_ptr<TableTestObject> shortTableTestObject_;
    std::shared_ptr<Receiver> receiver_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
