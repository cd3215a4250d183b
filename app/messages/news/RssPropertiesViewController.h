#pragma once

// The news page of the preferences window: the user's feeds in a table where
// each can be switched on and off, renamed, given another address (in place,
// in a field laid over the cell) or removed, and an add button for a new feed
// ("RSS" and the first free number, on, without an address). An empty name
// or address, and a name another feed (or the same one) has, are refused at
// once in a popover beside the field; ending the edit then keeps the old
// value. A switch or a removal posts "rssArrayChanged", a stored edit
// "requestRss", each with the table's adapter, so that open news panels
// follow. The list is read when the page is made and written (feeds with an
// address only) when it disappears. Main thread only.

#include "messages/news/RssEditableFieldDelegate.h"
#include "messages/news/RssPropertyItem.h"
#include "platform/NotificationCenter.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "tables/engine/view/QuickTableRenderer.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QLabel;

namespace quantelo {

class InfoPopoverViewController;
class KXAddButton;
class QuickTable;
class RssEditableField;
class RssPropertiesTableAdapter;

class RssPropertiesViewController : public QWidget,
                                    public QuickTableDelegate,
                                    public RssEditableFieldDelegate {
public:
    // `notifications` is the centre the page posts on (the news panels'
    // context's); `folder` where the list is stored (empty: the general
    // properties folder).
    explicit RssPropertiesViewController(std::shared_ptr<NotificationCenter> notifications,
                                         std::string folder = {}, QWidget* parent = nullptr);
    ~RssPropertiesViewController() override;

    QWidget* addButtonView = nullptr;
    QuickTable* quickTable = nullptr;
    KXAddButton* addButton = nullptr;
    // The cell being edited.
    std::optional<QuickTableCellRect> quickTableCellRect;
    // The refusal shown beside the edit field.
    QPointer<InfoPopoverViewController> infoPopover;
    int nameIndex = 1;

    std::shared_ptr<RssPropertiesTableAdapter> adapter() const { return adapter_; }
    QLabel* emptyLabel() const { return emptyLabel_; }
    // The field laid over the cell being edited; none while nothing is.
    RssEditableField* editingField() const;
    // The feeds of the rows, in row order.
    RssPropertyItems feeds() const;

    // ---- Own operations
    virtual void addRss();
    virtual std::string nextDefaultName();
    virtual void reloadAndNotify(bool requestRss);
    virtual void saveFeeds();
    virtual void loadFeeds();
    // The edit field's text changed: refuses an empty text or a name in use.
    virtual void validateEditing();
    // Editing ended: stores the text unless it was refused.
    virtual void commitEditing();
    // Takes the edit fields away without storing their text.
    virtual void removeEditingFields();
    // A button cell was clicked: the switch or the remove button.
    virtual void buttonCellClicked(CellItem& cell);

    // ---- RssEditableFieldDelegate
    void editingEnded() override { removeEditingFields(); }

    // ---- QuickTableDelegate
    void quickTableDidClickEmptyArea(QuickTable& /*table*/) override { removeEditingFields(); }
    void quickTableDidToggleCheckBox(const QInputEvent* event, CellItem& cell) override;
    void quickTableDidClickEditableCell(const QInputEvent* event, const QuickTableCellRect& rect) override;
    void quickTableDidPressButtonCell(RowItem& row, const ColumnItem* column) override;
    void quickTableDidScroll(QuickTable& /*table*/) override { removeEditingFields(); }
    // The remove buttons are drawn enabled: nothing here trades.
    bool quickTableTradingAllowed(QuickTable& /*table*/) override { return true; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void viewDidLoad();
    void showRefusal(const QString& text);
    void closeRefusal();
    void post(const std::string& name);

    std::shared_ptr<NotificationCenter> notifications_;
    std::string folder_;
    std::shared_ptr<RssPropertiesTableAdapter> adapter_;
    QLabel* emptyLabel_ = nullptr;
    QPointer<RssEditableField> field_;
};

} // namespace quantelo
