#pragma once

// One logged protocol message as a tree: the message's fields as leaves
// (each as its name, wire id and value, secrets masked), then its groups as
// branches by ascending group type, each holding its own fields and groups
// alike. Opens fully expanded; expand all and collapse all act on every
// level. Shown in a window of its own, kept raised; it holds the message for
// its life and follows no later change of the log. Main thread only.

#include "workspace/panel/BaseViewController.h"

#include <QString>

#include <memory>
#include <string>

class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace quantelo {

class FieldOwner;
class Group;
class Message;

class MessageDetailViewController : public BaseViewController {
public:
    QUANTELO_PROPERTY_HOLDER(MessageDetailViewController)

    static constexpr const char* kNibName = "MessageDetailViewController";

    // The message under a title (the window's).
    MessageDetailViewController(const PanelContext& context, std::shared_ptr<const Message> message,
                                const QString& title);
    // Decoded from a saved form: no message, no rows.
    explicit MessageDetailViewController(const PanelContext& context);
    ~MessageDetailViewController() override;

    QTreeView* outlineView() const { return outlineView_; }
    QPushButton* expandButton() const { return expandButton_; }
    QPushButton* collapseButton() const { return collapseButton_; }
    const std::shared_ptr<const Message>& dataSource() const { return dataSource_; }

    void expandButtonAction();
    void collapseButtonAction();

    // "Group " name "[" type "]", or "Group [" type "]" for a type without a case.
    static std::string groupText(const Group& group);

    // Opens the window of the message ("shouldOpenTabInWindow").
    static void openInWindow(const PanelContext& context, std::shared_ptr<const Message> message,
                             const QString& title);

protected:
    void viewDidLoad() override;

private:
    void fill(QStandardItem& parent, const FieldOwner& owner);
    void applyAppearance();

    std::shared_ptr<const Message> dataSource_;
    QTreeView* outlineView_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QPushButton* expandButton_ = nullptr;
    QPushButton* collapseButton_ = nullptr;
};

} // namespace quantelo
