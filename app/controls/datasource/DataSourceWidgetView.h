#pragma once

#include "controls/datasource/DataSourceServices.h"
#include "controls/datasource/SnapshotInfoMaker.h"
#include "controls/views/ColoredView.h"
#include "protocol/SymbolID.h"

#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <string>

class QLabel;

namespace quantelo {

class InfoView;

// The data-source widget: for the instrument a trading panel shows, the
// level 1 quote of the instrument's data source: last, bid and ask, each
// with price, size and venue, and an info marker while those data arrive
// delayed. It never stands alone: a data-source host owns it, subscribes its
// quotes and asks it to refresh; it has no subscription and no timer of its
// own and keeps the last values it showed until updateTexts clears them.
//
// The fixed accessibility names are those of the labels' outlets
// ("dswLastPriceLb" and so on, "dswDelayedInfoVw" for the marker).
// Main thread only.
class DataSourceWidgetView : public ColoredView {
    Q_OBJECT
public:
    // The height of the block of labels; the hosts size themselves on it.
    static constexpr int titleHeight = 18;
    static constexpr int rowHeight = 16;
    static constexpr int contentMargin = 4;
    static constexpr int contentHeight = titleHeight + 4 * rowHeight + 2 * contentMargin;

    explicit DataSourceWidgetView(QWidget* parent = nullptr);

    // What the widget reads: symbols, venue names and quote delays.
    DataSourceServices services;
    // Whether the widget's own delayed marker is used; a host that shows
    // its own marker turns it off.
    bool useDelayInfoLbl = true;

    // Puts the no-value text into the nine value labels.
    void updateTexts();
    // The values and the marker for the panel's symbol, from its data-source
    // quote. A symbol the cache lacks, or one without a data source, leaves
    // everything as it is.
    void updateData(const SymbolID& symbolID);
    // The same for a symbol record the caller has already looked up (null:
    // nothing changes).
    void updateData(const std::shared_ptr<const SymbolInfo>& symbol);
    void setAccessibilityIdentifiers();
    // Hides or shows the title line; the block of labels shrinks or grows
    // by its height.
    void setTitleHidden(bool hidden);

    const QString& noValue() const { return noValue_; }
    const SnapshotInfoMaker& snapshotInfoMaker() const { return snapshotInfoMaker_; }

    QWidget* contentVw = nullptr;
    InfoView* delayedInfoVw = nullptr;
    QLabel* dataSourceLb = nullptr;
    QLabel* lastLb = nullptr;
    QLabel* bidLb = nullptr;
    QLabel* askLb = nullptr;
    QLabel* priceLb = nullptr;
    QLabel* sizeLb = nullptr;
    QLabel* venueLb = nullptr;
    QLabel* lastPriceLb = nullptr;
    QLabel* bidPriceLb = nullptr;
    QLabel* askPriceLb = nullptr;
    QLabel* lastSizeLb = nullptr;
    QLabel* bidSizeLb = nullptr;
    QLabel* askSizeLb = nullptr;
    QLabel* lastVenueLb = nullptr;
    QLabel* bidVenueLb = nullptr;
    QLabel* askVenueLb = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The number a value label was last formatted from.
    struct ShownValue {
        double input = 0;
        bool known = false;
    };

    void setupView();
    void layoutContent();
    void forgetShownValues();
    // The repaint of the values changed in one pass: their cells, repainted
    // together.
    struct ValueRepaint {
        QRect held;
    };
    // Sets a value label's text (when it differs) and notes its repaint;
    // true when the text changed.
    bool setValueText(QLabel* label, const QString& text, ValueRepaint& repaint);
    void repaintValues(const ValueRepaint& repaint);
    // The six price and size labels' texts: the one last given to the label
    // and a spare the next text is written into (the label let go of it), so
    // a new value costs no string allocation.
    struct ValueTexts {
        QString given;
        QString spare;
    };
    // A label's new text in one pass, given once every value is known.
    struct NewText {
        QLabel* label = nullptr;
        const QString* text = nullptr;
        ValueTexts* texts = nullptr; // the label's spare when `text` is it
    };
    // One new text: the label takes it as it is (its own repaint request,
    // nothing when the text is the one shown). Several: held and repainted
    // together.
    void giveTexts(const NewText* texts, int count);

    QString noValue_;
    SnapshotInfoMaker snapshotInfoMaker_;
    // Prices, sizes and venues (bid, ask, last each) as last shown, for the
    // symbol record and source they were shown for.
    std::array<ShownValue, 9> shown_{};
    std::array<ValueTexts, 6> valueTexts_;
    std::string valueBuffer_;
    // The record shown (compared by owner: no lock of the weak pointer).
    std::weak_ptr<const SymbolInfo> shownSymbol_;
    const SymbolInfo* shownSymbolRecord_ = nullptr;
    SymbolID shownSource_;
};

} // namespace quantelo
