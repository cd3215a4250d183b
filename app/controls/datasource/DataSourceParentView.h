#pragma once

#include "controls/WeakDelegate.h"
#include "controls/datasource/DataSourceParentViewDelegate.h"
#include "controls/datasource/DataSourceServices.h"
#include "protocol/SymbolID.h"

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

namespace quantelo {

class ButtonHovered;
class ColoredView;
class DataSourceWidgetView;

// The base of the data-source hosts: it carries the data-source widget in a
// trading panel, decides whether the widget may be offered, opens and closes
// it with its open arrow, subscribes and drops the data-source quotes on the
// panel's behalf and tells the panel how much room it needs.
//
// - Offered (isDataSourceAvailable): the panel has a symbol, the cache holds
//   it and the subscribed products grant its instrument's data source.
//   refresh hides the host when it is not; a refused data source (no data
//   source; the instrument its own source on a route without quotes) closes
//   the widget and disables the open arrow with the refusal as tool tip.
// - Subscriptions: level 1 (with IDBM) then level 3 of the pair (symbol,
//   its data source) for the panel's listener. The host keeps at most one
//   set, for lastSymbolID: a subscribe of another symbol gives the old one
//   up first. A symbol the cache lacks subscribes nothing and clears
//   lastSymbolID; an instrument that is its own data source unsubscribes
//   nothing.
// Main thread only.
class DataSourceParentView : public QWidget {
    Q_OBJECT
public:
    explicit DataSourceParentView(QWidget* parent = nullptr);
    ~DataSourceParentView() override;

    // `delegate` must implement DataSourceParentViewDelegate.
    void setDelegate(QObject* delegate);
    DataSourceParentViewDelegate* delegate() const { return delegate_.get(); }
    // What the host and its widget read of the session.
    const DataSourceServices& services() const { return services_; }
    void setServices(DataSourceServices services);

    virtual bool isDataSourceAvailable() const;
    virtual bool displayWidget() const { return displayWidget_; }
    virtual void setDisplayWidget(bool display);
    virtual void setupOpenArrowButton();
    virtual void refresh();
    virtual void updateWidget(const SymbolID& symbolID);
    // The open arrow's tool tip: the text, else hide or show by displayWidget.
    virtual void updateOpenArrowToolTip(const std::optional<QString>& text = std::nullopt);

    void subscribe(const std::optional<SymbolID>& symbolID);
    void unsubscribe(const std::optional<SymbolID>& symbolID);
    // The open arrow's action.
    void toggleWidget();
    // What the panel does with its host when its instrument changes (its
    // currentSymbolID already answers the new one): clears the widget,
    // gives up lastSymbolID unless it is the new symbol, subscribes the new
    // symbol while the widget is open (else drops it) when the data source
    // is offered, then refreshes.
    void panelSymbolChanged(const std::optional<SymbolID>& symbolID);

    // For the panel's quote listener, which runs on "trade_queue": asks the
    // host on the main thread to update its widget for the symbol; nothing
    // happens once the host is gone.
    static void updateWidgetOnMain(QPointer<DataSourceParentView> host, const SymbolID& symbolID);

    const std::optional<SymbolID>& lastSymbolID() const { return lastSymbolID_; }
    ColoredView* view() const { return view_; }
    ButtonHovered* openArrowBtn() const { return openArrowBtn_; }
    // The widget; a host that makes it when first needed makes it now.
    DataSourceWidgetView* widgetVw() {
        ensureWidgetView();
        return widgetVw_;
    }

protected:
    // Makes the widget of a host that makes it late; nothing for a host that
    // made it with its parts.
    virtual void ensureWidgetView() {}
    // Tells the delegate the room the host needs, once per change.
    void reportSize(double width, double height);
    void reportHeight(double height);
    // The cached symbol of the id, kept between the quotes of one symbol.
    const std::shared_ptr<const SymbolInfo>& quotedSymbol(const SymbolID& symbolID) {
        return quotedSymbol_.symbol(services_, symbolID);
    }

    // The parts, made by the subclass's layout.
    ColoredView* view_ = nullptr;
    ButtonHovered* openArrowBtn_ = nullptr;
    DataSourceWidgetView* widgetVw_ = nullptr;
    bool displayWidget_ = false;

private:
    WeakDelegate<DataSourceParentViewDelegate> delegate_;
    DataSourceServices services_;
    KeptDataSourceSymbol quotedSymbol_;
    std::optional<SymbolID> lastSymbolID_;
    std::optional<QSizeF> reportedSize_;
    std::optional<double> reportedHeight_;
};

} // namespace quantelo
