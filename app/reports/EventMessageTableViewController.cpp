/*
 * Builds the widgets of one event's view, fills them once when the view loads, and prints, copies
 * or closes what is shown. The constructor knows no event; viewDidLoad reads eventItem, chooses
 * between table and text, and sizes the widget, so the event must be set before loading. Print and
 * copy follow the mode chosen there. Closing all goes through the notification centre: the button
 * only posts, and the loaded controllers observing that centre close their own windows.
 */
#include "reports/EventMessageTableViewController.h"

#include "controls/buttons/QLButton.h"
#include "controls/views/ImageUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "reports/EventMessageTableAdapter.h"
#include "services/EventItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "workspace/containers/TabItem.h"
#include "workspace/panel/LinkControl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QVBoxLayout>

#include <utility>

namespace quantelo {

namespace {

QString eventMessageText(std::string_view key) { return QString::fromStdString(localized(key)); }

constexpr int kWindowWidth = 380;
constexpr int kButtonSize = 24;

} // namespace

EventMessageTableViewController::EventMessageTableViewController(const PanelContext& context, QWidget* parent)
    : BaseViewController(context, parent, std::string(kNibName)) {
    setObjectName(QString::fromLatin1(kNibName));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    quickTable_ = new QuickTable(this);
    quickTable_->setObjectName(QStringLiteral("EventMessageTableViewController_table"));
    textField_ = new QLabel(this);
    textField_->setObjectName(QStringLiteral("EventMessageTableViewController_text"));
    textField_->setWordWrap(true);
    textField_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textField_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textField_->hide();
    column->addWidget(quickTable_);
    column->addWidget(textField_, 1);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    printButton_ = new QLButton(this);
    printButton_->setObjectName(QStringLiteral("EventMessageTableViewController_print"));
    printButton_->setToolTip(eventMessageText("panel.EventLog.print"));
    copyButton_ = new QLButton(this);
    copyButton_->setObjectName(QStringLiteral("EventMessageTableViewController_copy"));
    copyButton_->setToolTip(eventMessageText("panel.EventLog.copy"));
    for (QLButton* button : {printButton_, copyButton_}) {
        button->setFixedSize(kButtonSize, kButtonSize);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    closeAllButton_ = new QLButton(eventMessageText("panel.EventLog.closeAll"), this);
    closeAllButton_->setObjectName(QStringLiteral("EventMessageTableViewController_closeAll"));
    closeAllButton_->setToolTip(eventMessageText("panel.EventLog.closeAll.tooltip"));
    closeAllButton_->setFixedHeight(kButtonSize);
    closeAllButton_->setMinimumWidth(
        closeAllButton_->fontMetrics().horizontalAdvance(closeAllButton_->text()) + 24);
    buttons->addWidget(closeAllButton_);
    column->addLayout(buttons);
    connect(printButton_, &QAbstractButton::clicked, this, [this] { printAction(); });
    connect(copyButton_, &QAbstractButton::clicked, this, [this] { copyAction(); });
    connect(closeAllButton_, &QAbstractButton::clicked, this, [this] { claseAllAction(); });
    // The default asks with a modal dialog, which writes the user's choices into the printer
    // passed by reference, so the caller prints with them afterwards.
    askPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

// The handlers capture this, so they are dropped before the members they use are destroyed.
EventMessageTableViewController::~EventMessageTableViewController() { observers_.clear(); }

void EventMessageTableViewController::viewDidLoad() {
    adapter_ = std::make_shared<EventMessageTableAdapter>();
    adapter_->setUp(false);
    quickTable_->setAdapter(adapter_);
    BaseViewController::viewDidLoad();
    // The event is read here once; assigning eventItem after the load changes neither the rows nor
    // the mode.
    adapter_->eventItem = eventItem;
    adapter_->loadRows();
    // The window shows no link buttons.
    if (linkControl() != nullptr) {
        linkControl()->styleMask = LinkStyleMask(0);
        linkControl()->hide();
    }
    quickTable_->setShowTotal(false);
    quickTable_->setShowHeader(false);
    quickTable_->allowResizeColumns = false;
    quickTable_->allowResortColumns = false;
    QPalette palette = textField_->palette();
    palette.setColor(QPalette::WindowText, Colors::shared().textFieldTextColor());
    textField_->setPalette(palette);

    const bool hasText = eventItem && (eventItem->eventContent || eventItem->informationText);
    // Rows win over text. An entry with no usable row and an informationText is shown as text; one
    // with neither stays in table mode with a height of 0.
    textMode_ = adapter_->arrayRowItems.empty() && hasText;
    if (textMode_) {
        // An eventContent that is present is preferred even when it is an empty text;
        // informationText is used only when there is none.
        textField_->setText(QString::fromStdString(eventItem->eventContent ? *eventItem->eventContent
                                                                           : *eventItem->informationText));
        quickTable_->hide();
        textField_->show();
        // 380 less the two side margins of 8 leaves 364, the width the layout has for the label.
        textField_->setFixedWidth(kWindowWidth - 16);
        textField_->adjustSize();
        tableHeight_ = 0;
    } else {
        tableHeight_ =
            static_cast<int>(quickTable_->rowHeight() * static_cast<double>(adapter_->arrayRowItems.size()));
        quickTable_->setFixedHeight(tableHeight_);
    }
    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    // Observing starts with the load, so a controller that was never loaded does not react to
    // close all.
    observers_.push_back(observe(center, kCloseNotification, [this](const Notification&) {
        assertOnMainThread();
        closeWindow();
    }));
    observers_.push_back(observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        applyColorTheme();
    }));
    if (eventItem) {
        setName(QString::fromStdString(eventItem->title));
    }
    quickTable_->layoutColumns();
    quickTable_->reloadData(false, true, false);
    // With five rows of 18 the table is 90 high and the window 90 + 24 + 28 = 142; the 28 holds
    // the top and bottom margins of 8 and leaves 12 for spacing.
    const int content = textMode_ ? textField_->sizeHint().height() : tableHeight_;
    resize(kWindowWidth, content + kButtonSize + 28);
    applyColorTheme();
}

// Whether close all applies depends on the window around this widget, which is not settled at load
// time, so it is decided at each showing. While the widget is its own window, window() returns
// this and the button stays hidden too.
void EventMessageTableViewController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    applyColorTheme();
    // In a popover (a pop-up window) close all stays hidden.
    const QWidget* holder = window();
    closeAllButton_->setVisible(holder != this && holder->windowType() != Qt::Popup);
}

// Runs at load, at each showing and on a theme change. The icons are fetched anew each time, so
// going back to a light theme restores the untinted ones.
void EventMessageTableViewController::applyColorTheme() {
    const bool dark = currentColorTheme() == ColorTheme::dark;
    const QImage print = namedImage(QStringLiteral("printIcon"));
    const QImage copy = namedImage(QStringLiteral("copyIcon"));
    printButton_->setImage(dark ? tintedImage(print, Qt::white) : print);
    copyButton_->setImage(dark ? tintedImage(copy, Qt::white) : copy);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::shared().color(ColorEntry::windowsBackground));
    setPalette(palette);
    setAutoFillBackground(true);
    update();
}

void EventMessageTableViewController::closeWindow() {
    QWidget* holder = window();
    // A controller that has not been placed in another window is its own window() and is left
    // alone.
    if (holder != nullptr && holder != this) {
        holder->close();
    }
}

// This controller's own window closes by the same notification, through the observer made in
// viewDidLoad. Without a centre nothing happens.
void EventMessageTableViewController::claseAllAction() {
    if (const std::shared_ptr<NotificationCenter>& center = panelContext().notifications) {
        center->post(Notification(kCloseNotification));
    }
}

void EventMessageTableViewController::printOn(QPrinter& printer) {
    // Text goes through a document, which breaks it into pages at the printer's resolution; the
    // table is drawn as a single picture.
    if (textMode_) {
        QTextDocument document;
        document.setPlainText(textField_->text());
        document.print(&printer);
        return;
    }
    const QImage picture = quickTable_->grab().toImage();
    QPainter painter(&printer);
    // The painter is inactive when the printer could not be started, and an empty table can give a
    // null picture, whose width of 0 must not reach the division below.
    if (!painter.isActive() || picture.isNull()) {
        return;
    }
    // The page is measured in printer pixels, the unit of the scaled picture. At 600 dpi the
    // factor is 600 / 96 = 6.25, so a picture 364 wide takes 2275; if only 2000 are printable, the
    // factor falls to about 5.49. Only the width limits it.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Printed at the screen's size, smaller when the page is narrower.
    const double scale = std::min(printer.resolution() / 96.0, page.width() / picture.width());
    painter.drawImage(QRectF(0, 0, picture.width() * scale, picture.height() * scale), picture);
}

void EventMessageTableViewController::printAction() {
    QPrinter printer(QPrinter::HighResolution);
    if (eventItem) {
        printer.setDocName(QString::fromStdString(eventItem->title));
    }
    // An unset askPrinter counts as a refusal: nothing is printed.
    if (askPrinter && askPrinter(printer)) {
        printOn(printer);
    }
}

QString EventMessageTableViewController::copyText() const {
    if (textMode_) {
        return textField_->text();
    }
    // Before the view loads there is no adapter and the text is empty.
    return adapter_ ? QString::fromStdString(adapter_->copyText()) : QString();
}

void EventMessageTableViewController::copyAction() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(copyText());
}

void EventMessageTableViewController::openInWindow(const PanelContext& context,
                                                   std::shared_ptr<const EventItem> event) {
    // Made without a parent. Whoever takes the notification must give it one while post is still
    // running, because the parent is checked right afterwards; a controller adopted later would
    // already be due for deletion.
    auto* window = new EventMessageTableViewController(context);
    window->eventItem = std::move(event);
    // Loaded now, so the window opens at the content's size.
    window->loadViewIfNeeded();
    if (context.notifications) {
        context.notifications->post(Notification(TabItem::shouldOpenTabInWindowNotification,
                                                 static_cast<BaseViewController*>(window)));
    }
    // Nobody took it into a window: not kept alive.
    if (window->parentWidget() == nullptr) {
        window->deleteLater();
    }
}

} // namespace quantelo

namespace quantelo {

std::function<void(const std::shared_ptr<const EventItem>&)>
EventMessageTableViewController::opener(PanelContext context) {
    // The function keeps its own copy of the context, so it can be stored and called after the
    // caller's is gone. Each call makes a new window.
    return [context = std::move(context)](const std::shared_ptr<const EventItem>& event) {
        openInWindow(context, event);
    };
}

} // namespace quantelo
