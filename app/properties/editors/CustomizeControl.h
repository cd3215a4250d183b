#pragma once

// Qt's headers first: moc reads the branding headers only after them.
#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidget>

#include "controls/formatters/QuoteInfoMaker.h"
#include "theme/branding/QuoteInfoData.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QPushButton;
class QTableWidget;

namespace quantelo {

class Account;
class MultipleTextField;
class SymbolInfo;

// The quote strip of the market depth panel: nine slots, each showing one
// quote field of the panel's instrument as "caption: value", in three columns
// of three (a column with no field hides). Its context menu switches it into
// customising mode, where nine slot buttons show the slots' captions ("+" for
// an empty slot) and open a chooser of the fields not yet in use; Done goes
// back. The slots are stored as "stringPresentation", the raw names in slot
// order. While a shown slot holds a time field the values refresh every
// second. Main thread only.
class CustomizeControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int slotCount = 9;

    // The chooser's row look: a bottom line under the empty entry.
    class CustomizeControlTableCell : public QStyledItemDelegate {
    public:
        explicit CustomizeControlTableCell(CustomizeControl& owner);
        bool needBottomLine = false;
        std::optional<QColor> bottomLineColor;

        // Fills the frame with the background (when given), draws the bottom
        // line when asked for, then the text.
        void drawInFrame(QPainter& painter, const QRectF& frame, const std::optional<QColor>& background,
                         const QString& text, const QColor& textColor) const;

        void paint(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override;

    private:
        CustomizeControl& owner_;
    };

    explicit CustomizeControl(QWidget* parent = nullptr);
    ~CustomizeControl() override;

    // The stored slots: "stringPresentation", every entry's raw name in order.
    void encode(nlohmann::json& out) const;
    // The slots of a stored record, padded with empty slots to nine. An entry
    // that names no field, or a field the strip does not offer, becomes an
    // empty slot in its place, so the layout survives. Nothing when
    // "stringPresentation" is missing or is not a list of texts.
    static std::optional<std::vector<QuoteInfoData>> decodeSlots(const nlohmann::json& in);

    const std::vector<QuoteInfoData>& quoteInfoPanelItems() const { return quoteInfoPanelItems_; }
    // Replaces the slots (padded to nine) and refreshes the slot buttons.
    void setQuoteInfoPanelItems(std::vector<QuoteInfoData> items);

    // The instrument and account the values are for; the panel then calls
    // updateValues.
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<const Account> account;
    QuoteInfoMaker quoteInfoMaker;

    // Refreshes the slot buttons' titles, the columns' visibility and the timer.
    void updateSlots();
    // The labels' texts, for the instrument and account (nothing without both).
    void updateValues();
    void startUpdateTimer();
    void enterCustomizing();
    // Opens the chooser for slot button `slot`: the empty entry, then every
    // offered field not in use, by caption.
    void prepareChooser(int slot);
    void showChooser(int slot);
    // The user picked a chooser row: it goes into the open chooser's slot.
    void applyChosenItem(int row);
    QString captionForRow(int row) const;
    // The Done button: back to the labels.
    void actionDone();
    // The chooser closed without a choice.
    void chooserDidClose();

    bool isCustomizing() const;
    const std::vector<QuoteInfoData>& unSelectedArray() const { return unSelectedArray_; }
    std::optional<int> actionButton() const { return actionButton_; }
    QTimer* updateTimer() const { return updateTimer_; }

    const std::vector<QPushButton*>& buttons() const { return buttons_; }
    const std::vector<MultipleTextField*>& labels() const { return labels_; }
    const std::vector<QWidget*>& stacks() const { return stacks_; }
    QWidget* labelsView() const { return labelsView_; }
    QWidget* buttonsView() const { return buttonsView_; }
    QPushButton* doneButton() const { return doneButton_; }
    QFrame* popover() const { return popover_; }
    QTableWidget* tableView() const { return tableView_; }
    CustomizeControlTableCell* tableCell() const { return tableCell_; }
    QColor grayTextColor;
    QString nothing;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp();
    void reloadChooser();

    std::vector<QuoteInfoData> quoteInfoPanelItems_;
    // The shown slots' label titles, made at every slot refresh.
    std::vector<QString> slotTitles_;
    std::vector<QuoteInfoData> unSelectedArray_;
    std::optional<int> actionButton_;
    std::vector<QPushButton*> buttons_;
    std::vector<MultipleTextField*> labels_;
    std::vector<QWidget*> stacks_;
    QWidget* labelsView_ = nullptr;
    QWidget* buttonsView_ = nullptr;
    QPushButton* doneButton_ = nullptr;
    QFrame* popover_ = nullptr;
    QTableWidget* tableView_ = nullptr;
    CustomizeControlTableCell* tableCell_ = nullptr;
    QPointer<QTimer> updateTimer_;
    bool choosing_ = false;
};

} // namespace quantelo
