#pragma once

#include "protocol/SymbolID.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace quantelo {

class ColoredView;
class QLButton;
class QuoteBox;
class Settings;
class SnapshotBox;
class SymbolInfo;
struct Account;
struct SnapshotResult;

// The text of one quote label: centred, cut at the tail, in the 13-point
// quote font, with two larger digits when emphasised.
struct QuoteText {
    QString text;
    QColor color;
    QFont font;
    QFont emphasisFont;
    // The larger digits, none when not emphasised.
    int emphasisStart = -1;
    int emphasisLength = 0;

    // The label's rich text.
    QString html() const;
};

// The text, its colour and, when emphasised and at least four characters
// long, the two characters before the last in the 15-point font ("45" in
// "1.23456").
QuoteText makeQuoteAttributedString(const QString& text, const QColor& color, bool emphasise);

// The quote block at the top of the order entry: the bid on the left, the
// spread in ticks in the middle and the ask on the right, in the sell and
// buy colours; a bottom row the user folds away (folded at first); a strip
// for instruments quoted by snapshots, with a "delayed" badge and a
// get-snapshot button; and an empty slot where the data-source widget goes
// (dswView). The panel that owns it calls showInstrument() on every refresh
// and applyColors() when it comes on screen. Main thread only.
class OEInfoView : public QWidget {
    Q_OBJECT
public:
    // What the block reads of the session and of the application; a member
    // left empty is done without (no snapshot strip, no delay badge, the
    // sides in their usual colours, no snapshot shown).
    struct Services {
        // The session's snapshot store, asked for at each use (a data reset
        // makes a new one).
        std::function<std::shared_ptr<SnapshotBox>()> snapshots;
        // The delay of the instrument's level 1 quotes (QuoteBox::quoteDelay).
        std::function<std::int64_t(const SymbolID&)> quoteDelay;
        std::shared_ptr<const Settings> settings;
        // Shows a snapshot that arrived; called on the main thread.
        std::function<void(const SnapshotResult&)> showSnapshot;

        // The level 1 delay as the quote store knows it.
        static std::function<std::int64_t(const SymbolID&)> delayOf(std::shared_ptr<QuoteBox> quotes);
    };

    explicit OEInfoView(Services services, QWidget* parent = nullptr);
    ~OEInfoView() override;

    // The top row and the snapshot strip for the instrument and account.
    void showInstrument(const SymbolInfo& symbol, const Account& account);
    // Backgrounds of the rows and the strip, and the block's border.
    void applyColors();
    // applyColors, and the shown prices and buttons in the theme's colours:
    // after a switch of the theme.
    void applyThemeColors();
    void setBottomContainerHidden(bool hidden);
    // The fold button: the bottom row shows or hides.
    void hideBottomContainerAction();
    // The get-snapshot button: asks for a snapshot of the last instrument
    // unless the request limit is reached or nothing was shown yet. A double
    // click asks once: its second press is no click.
    void requestSnapshot();
    // The height of the data-source widget's slot.
    void setDataSourceViewHeight(int height);

    // The texts the top labels show now.
    const QuoteText& bidText() const { return bidText_; }
    const QuoteText& spreadText() const { return spreadText_; }
    const QuoteText& askText() const { return askText_; }

    QPushButton* hideButton = nullptr;
    ColoredView* mainStackView = nullptr;
    ColoredView* snapshotView = nullptr;
    QLButton* delayedBtn = nullptr;
    QLButton* snapshotBtn = nullptr;
    ColoredView* customView = nullptr;
    QLabel* leftTop = nullptr;
    QLabel* centerTop = nullptr;
    QLabel* rightTop = nullptr;
    QLabel* leftBottom = nullptr;
    QLabel* centerBottom = nullptr;
    QLabel* rightBottom = nullptr;
    ColoredView* secondaryContainer = nullptr;
    // The data-source widget's slot: empty until a host is placed in it.
    QWidget* dswView = nullptr;
    std::optional<SymbolID> lastSymbolID;
    QColor askTextColor;
    QColor bidTextColor;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<SnapshotBox> snapshotStore() const;
    void setupView();
    void setAccessibilityIdentifiers();
    void showText(QLabel& label, const QuoteText& text);
    void applyBorder();

    Services services_;
    QuoteText bidText_;
    QuoteText spreadText_;
    QuoteText askText_;
};

} // namespace quantelo
