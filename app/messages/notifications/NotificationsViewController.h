#pragma once

#include "controls/tabs/ScrollUnderlinedButtonsGroupDelegate.h"
#include "platform/NotificationCenter.h"
#include "workspace/panel/BaseViewController.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QListView;
class QStandardItemModel;
class QWidget;
class QHBoxLayout;

namespace quantelo {

class ColoredView;
class EmptyContentView;
class NotificationEntry;
class NotificationsFeed;
class NotificationsTableCellView;
class QLButton;
class ScrollUnderlinedButtonGroup;
class TextHtmlView;
struct CustomButtonsGroup;

// The chosen tab and notification of the notifications panel, kept by the
// run's root so that a reopened panel shows them again.
struct NotificationsSelection {
    std::int32_t selectedTabID = -1;
    std::int64_t selectedNotificationID = -1;
};

// One tab of the panel: a product's feed, or the all tab (id -1, no feed).
class NotificationTabItem : public QObject {
    Q_OBJECT
public:
    std::int32_t id = -1;
    std::shared_ptr<const NotificationsFeed> feed;
    std::vector<std::shared_ptr<const NotificationEntry>> items;
    // The row of the entry of that id, or the number of rows.
    int rowOf(std::int64_t notifID) const;
    std::shared_ptr<const NotificationEntry> entry(std::int64_t notifID) const;
};

// The broker's notifications: a tab per known product (and an all tab when
// they are spread), a list of the chosen tab newest first, and the chosen
// notification's body with its buttons. Asks for the history when it opens
// and after every finished transfer; rebuilds on the history's answer and on
// new mail. Main thread only.
class NotificationsViewController : public BaseViewController, public ScrollUnderlinedButtonsGroupDelegate {
    Q_OBJECT
public:
    static constexpr const char* registryName = "NotificationsViewController";
    // The page around a text body.
    static const QString& textPagePrefix();
    static const QString& textPageSuffix();

    NotificationsViewController(const PanelContext& context,
                                std::shared_ptr<NotificationsSelection> selection, QWidget* parent = nullptr);
    ~NotificationsViewController() override;

    const std::vector<std::unique_ptr<NotificationTabItem>>& tabItems() const { return tabItems_; }
    NotificationTabItem* selectedFeed() const { return selectedFeed_; }
    std::int32_t selectedTabID() const { return selection_->selectedTabID; }
    std::int64_t selectedNotificationID() const { return selection_->selectedNotificationID; }

    ScrollUnderlinedButtonGroup* tabStrip() const { return strip_; }
    QListView* listView() const { return list_; }
    EmptyContentView* mainEmptyContentView() const { return mainEmpty_; }
    EmptyContentView* rightEmptyView() const { return rightEmpty_; }
    QWidget* contentStackVw() const { return content_; }
    QLabel* rightTitle() const { return rightTitle_; }
    TextHtmlView* webView() const { return webView_; }
    const std::vector<QLButton*>& customButtons() const { return customButtons_; }
    // The page last put into the body.
    const QString& shownPage() const { return shownPage_; }

    // The page of an entry: html as is, text inside the template.
    static QString pageFor(const NotificationEntry& entry);

    void reloadTabs();
    void requestHistory();
    void updateTabCounts();
    void showSelectedNotification();
    // The list's row chosen by the user.
    void selectRow(int row);
    void customButtonAction(int tag);

    std::string_view holderClassName() const override { return registryName; }
    void didSelectUnderlinedItem(const std::shared_ptr<UnderlinedItem>& item) override;
    void updateAfterReconnect() override;

protected:
    void viewDidLoad() override;
    // The panel's backgrounds and texts in the theme's colours.
    void applyThemeColors();

private:
    void reloadList();
    std::vector<QLButton*> makeCustomButtons(const std::vector<CustomButtonsGroup>& groups);
    std::optional<std::string> productColor(std::int32_t productID) const;

    std::shared_ptr<NotificationsSelection> selection_;
    std::vector<std::unique_ptr<NotificationTabItem>> tabItems_;
    QPointer<NotificationTabItem> selectedFeed_;
    ScrollUnderlinedButtonGroup* strip_ = nullptr;
    QWidget* body_ = nullptr;
    QListView* list_ = nullptr;
    ColoredView* divider_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    NotificationsTableCellView* cells_ = nullptr;
    EmptyContentView* mainEmpty_ = nullptr;
    EmptyContentView* rightEmpty_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* rightTitle_ = nullptr;
    TextHtmlView* webView_ = nullptr;
    QWidget* buttonsView_ = nullptr;
    QHBoxLayout* buttonsStack_ = nullptr;
    std::vector<QLButton*> customButtons_;
    QString shownPage_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
