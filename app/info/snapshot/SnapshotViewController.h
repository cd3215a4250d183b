#pragma once

// The market snapshot window: the level 1 values of one instrument as a
// snapshot answer gave them (last, bid and ask prices and sizes, the change
// and the change in per cent against the previous close, the day's high, low
// and volume) and the time of the snapshot in its two-colour title. Its
// get-snapshot button asks for a fresh snapshot of the same instrument while
// the server still allows requests; the count left is part of the button's
// title. No workspace panel: it lives in a modal window over the main window
// (openSnapshotWindow) and is never saved. It subscribes to nothing; what it
// shows changes only when an answer arrives or the count left changes.
//
// Main thread only; answers arrive on the library's queue and hop to the
// main queue holding the panel weakly: one for a closed window is dropped.

#include "cache/SnapshotBox.h"
#include "controls/datasource/SnapshotInfoData.h"
#include "controls/datasource/SnapshotInfoMaker.h"
#include "controls/formatters/AttrsMaker.h"
#include "foundation/dates/DateUtils.h"
#include "platform/NotificationCenter.h"
#include "workspace/panel/BaseViewController.h"

#include <QPointer>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class QFrame;
class QLabel;

namespace quantelo {

class QLButton;
class Quote;

class SnapshotViewController : public BaseViewController {
    Q_OBJECT
public:
    // The look of the window, after the colour theme of the settings.
    enum class Appearance { light, dark };

    explicit SnapshotViewController(const PanelContext& context, QWidget* parent = nullptr);
    ~SnapshotViewController() override;

    QUANTELO_PROPERTY_HOLDER(SnapshotViewController)

    // The snapshot on show: set by the opener before the panel shows, then
    // replaced by every answer to the panel's own requests.
    std::optional<SnapshotQuote> snapshotInfo;

    // ---- The views, made with the panel.
    // The framed box that holds the labels.
    QFrame* contentView = nullptr;
    // The two-colour title: the title bar's text.
    QLabel* titleTextField = nullptr;
    // Column headings, row headings and the names of the five pairs.
    QLabel* lastTf = nullptr;
    QLabel* bidTf = nullptr;
    QLabel* askTf = nullptr;
    QLabel* priceTf = nullptr;
    QLabel* sizeTf = nullptr;
    QLabel* changeTf = nullptr;
    QLabel* changePercentTf = nullptr;
    QLabel* todayHighTf = nullptr;
    QLabel* todayVolumeTf = nullptr;
    QLabel* todayLowTf = nullptr;
    // The values.
    QLabel* lastPriceTf = nullptr;
    QLabel* bidPriceTf = nullptr;
    QLabel* askPriceTf = nullptr;
    QLabel* lastSizeTf = nullptr;
    QLabel* bidSizeTf = nullptr;
    QLabel* askSizeTf = nullptr;
    QLabel* changeValueTf = nullptr;
    QLabel* changePercentValueTf = nullptr;
    QLabel* todayHighValueTf = nullptr;
    QLabel* todayVolumeValueTf = nullptr;
    QLabel* todayLowValueTf = nullptr;
    QLButton* snapshotBtn = nullptr;
    QLButton* cancelBtn = nullptr;

    // The label each value fills.
    QLabel* valueLabel(SnapshotInfoData kind) const;
    // The look setupView gave the window; light before it ran in one.
    Appearance appearance() const { return appearance_; }
    const SnapshotInfoMaker& snapshotInfoMaker() const { return snapshotInfoMaker_; }

    // The window's title, the labels' texts, the buttons' looks and actions.
    virtual void setupView();
    // "SNAPSHOT_AVAILABLE_LIMIT_CHANGED": the stored snapshot drawn again
    // and the button after the new count; nothing is asked for.
    virtual void snapshotLimitChanged();
    // Shows the quote and keeps it; a quote without instrument (or none)
    // changes nothing at all.
    virtual void showSnapshot(const std::optional<SnapshotQuote>& quote);
    // "snapshot.title" in one colour, a blank and the time (hours, minutes
    // and seconds in the current locale and the global zone) in another.
    virtual AttributedSegments windowTitle(Date date) const;
    // The get-snapshot button's title for the count left (the count alone,
    // -1 meaning no limit, goes to its "accessibilityValue" property).
    virtual QString snapshotButtonTitle();
    // Asks for a fresh snapshot of the instrument on show, unless no
    // request is left.
    virtual void snapshotClick();
    // Closes the window.
    virtual void cancelClick();
    virtual void setAccessibilityIdentifiers();

    // The quote a snapshot answer makes: its values, its high, low and
    // previous close on every side, so that the instrument's bar type finds
    // them whatever it is.
    static Quote quoteOf(const SnapshotQuote& snapshot);
    // The title as rich text: each range in its colour.
    static QString richText(const AttributedSegments& text);

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;
    // Escape closes the window like the cancel button.
    void keyPressEvent(QKeyEvent* event) override;
    // The window's close, and the second press of a double click on the
    // get-snapshot button, which asks once.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requestFreshSnapshot();
    void windowWillClose();
    void buildViews();

    SnapshotInfoMaker snapshotInfoMaker_;
    Appearance appearance_ = Appearance::light;
    std::vector<ObserverRegistration> observers_;
    QPointer<QWidget> watchedWindow_;
};

// Makes the panel for the quote and shows it in a modal window over the
// presenter's window (application-modal without one). Main thread.
SnapshotViewController* openSnapshotWindow(const PanelContext& context, const SnapshotQuote& quote,
                                           QWidget* presenter);

} // namespace quantelo
