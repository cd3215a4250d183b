/*
 * Shows one message as an expandable tree, built once when the view loads. openInWindow() creates
 * the controller, loads its view and posts it in a notification; a receiver has to give it a
 * parent during that call, or it is scheduled for deletion. viewDidLoad() builds the widgets and
 * has fill() walk the message recursively, turning fields and nested groups into read-only rows.
 * The buttons change only what the view has expanded, never the rows.
 */
#include "reports/messagelog/MessageDetailViewController.h"

#include "codec/wire/FieldOwner.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupTypeFwd.h"
#include "codec/wire/GroupsHolder.h"
#include "codec/wire/IField.h"
#include "codec/wire/Message.h"
#include "platform/NotificationCenter.h"
#include "theme/Colors.h"
#include "workspace/containers/TabItem.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/LinkStyleMask.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace quantelo {

MessageDetailViewController::MessageDetailViewController(const PanelContext& context,
                                                         std::shared_ptr<const Message> message,
                                                         const QString& title)
    : BaseViewController(context, nullptr, std::string(kNibName)), dataSource_(std::move(message)) {
    setName(title);
    setWindowTitle(title);
    if (linkControl() != nullptr) {
        linkControl()->styleMask = LinkStyleMask(LinkStyleMask::onTop);
    }
}

MessageDetailViewController::MessageDetailViewController(const PanelContext& context)
    : BaseViewController(context, nullptr, std::string(kNibName)) {
    if (linkControl() != nullptr) {
        linkControl()->styleMask = LinkStyleMask(LinkStyleMask::onTop);
    }
}

MessageDetailViewController::~MessageDetailViewController() = default;

// The number stays in the text either way, so a type that groupTypeFromRaw() does not map can
// still be told apart: 7 as such a type gives "Group [7]".
std::string MessageDetailViewController::groupText(const Group& group) {
    const std::string number = std::to_string(group.type());
    if (const auto type = groupTypeFromRaw(group.type())) {
        return "Group " + std::string(toString(*type)) + "[" + number + "]";
    }
    return "Group [" + number + "]";
}

// Each recursive call passes the new branch as the parent, so the tree nests as deeply as the
// groups do, with fields before groups at every level. appendRow() hands the item over to its
// parent, which deletes it.
void MessageDetailViewController::fill(QStandardItem& parent, const FieldOwner& owner) {
    for (const IField& field : owner.fields()) {
        // The long text masks secrets: never the raw value.
        auto* row = new QStandardItem(QString::fromStdString(field.fullDescription()));
        row->setEditable(false);
        parent.appendRow(row);
    }
    // The holders come in ascending type order.
    for (const GroupsHolder& holder : owner.groupByID()) {
        for (const auto& group : holder.groups()) {
            // A holder may contain empty group pointers; they get no row, as groupText() and the
            // recursion both dereference the group.
            if (!group) {
                continue;
            }
            auto* branch = new QStandardItem(QString::fromStdString(groupText(*group)));
            branch->setEditable(false);
            parent.appendRow(branch);
            fill(*branch, *group);
        }
    }
}

void MessageDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto* buttons = new QHBoxLayout();
    expandButton_ = new QPushButton(QStringLiteral("Expand all"), this);
    expandButton_->setObjectName(QStringLiteral("MessageDetailExpandButton"));
    collapseButton_ = new QPushButton(QStringLiteral("Collapse all"), this);
    collapseButton_->setObjectName(QStringLiteral("MessageDetailCollapseButton"));
    buttons->addWidget(expandButton_);
    buttons->addWidget(collapseButton_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    outlineView_ = new QTreeView(this);
    outlineView_->setObjectName(QStringLiteral("MessageDetailOutlineView"));
    outlineView_->setHeaderHidden(true);
    outlineView_->setSelectionMode(QAbstractItemView::SingleSelection);
    outlineView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    outlineView_->header()->setStretchLastSection(true);
    model_ = new QStandardItemModel(this);
    // The model is filled before the view gets it, so the tree is handed finished rows instead of
    // a signal for each one. With no message it stays empty.
    if (dataSource_) {
        fill(*model_->invisibleRootItem(), *dataSource_);
    }
    outlineView_->setModel(model_);
    layout->addWidget(outlineView_, 1);
    connect(expandButton_, &QPushButton::clicked, this, [this] { expandButtonAction(); });
    connect(collapseButton_, &QPushButton::clicked, this, [this] { collapseButtonAction(); });
    // Expansion is kept by the view for its current model, so this has to follow setModel().
    outlineView_->expandAll();
    applyAppearance();
    resize(520, 420);
}

void MessageDetailViewController::applyAppearance() {
    // Dark whatever the theme.
    QPalette palette = outlineView_->palette();
    palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    palette.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
    palette.setColor(QPalette::Highlight, QColor(0x2D, 0x83, 0xE4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    outlineView_->setPalette(palette);
    setAutoFillBackground(true);
    // The local variable hides the member function palette(), hence this->. Setting the window's
    // palette last does not undo the tree's colours, because roles set explicitly on a child win
    // over inherited ones.
    QPalette own = this->palette();
    own.setColor(QPalette::Window, Colors::shared().windowsBackground());
    setPalette(own);
}

void MessageDetailViewController::expandButtonAction() {
    if (outlineView_ != nullptr) {
        outlineView_->expandAll();
    }
}

void MessageDetailViewController::collapseButtonAction() {
    if (outlineView_ != nullptr) {
        outlineView_->collapseAll();
        // reset() also clears the selection, so no selected row stays behind in a closed branch.
        outlineView_->reset();
    }
}

void MessageDetailViewController::openInWindow(const PanelContext& context,
                                               std::shared_ptr<const Message> message, const QString& title) {
    auto* window = new MessageDetailViewController(context, std::move(message), title);
    window->loadViewIfNeeded();
    if (context.notifications) {
        context.notifications->post(Notification(TabItem::shouldOpenTabInWindowNotification,
                                                 static_cast<BaseViewController*>(window)));
    }
    // Nobody took it into a window: not kept alive.
    if (window->parentWidget() == nullptr) {
        // Also reached when the context has no notifications and so no receiver was asked.
        // deleteLater() waits for the event loop, so callers still on the stack can finish first.
        window->deleteLater();
    }
}

} // namespace quantelo
