#include "messages/notifications/BrokerMessageViewController.h"

#include "controls/buttons/QLButton.h"
#include "controls/web/HtmlLinkPolicy.h"
#include "controls/web/TextHtmlView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "services/NotificationEntry.h"
#include "theme/Colors.h"

#include <QAbstractScrollArea>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quantelo {

namespace {

QString brokerMessageStyleSheet() {
    // Put inline: the page loads without a base address.
    QFile file(QString::fromStdString(bundleResourcePath("brokerMessageStyle", "css")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool isBrokerNotification(const NotificationEntry& entry) {
    return entry.type == ChatMessageType::brokerNotification;
}

QLButton* brokerMessageButton(const char* key, QWidget* parent) {
    auto* button = new QLButton(QString::fromStdString(localized(key)), parent);
    button->setFixedHeight(24);
    return button;
}

} // namespace

const QString& BrokerMessageViewController::jsRadioButtonParser() {
    static const QString script =
        QStringLiteral("(function() { var inputs = document.getElementsByTagName('input');"
                       " for (var i = 0; i < inputs.length; i++) { var input = inputs[i];"
                       " if (input.type === 'radio' && input.checked) { return "
                       "String(input.value).toUpperCase() === 'YES'; } }"
                       " return null; })()");
    return script;
}

QString BrokerMessageViewController::pageFor(const NotificationEntry& entry) {
    const QString text = QString::fromStdString(entry.text());
    if (entry.displayMethod == DisplayMethod::html) {
        return text;
    }
    return QStringLiteral(
               "<html><header><meta name='viewport' content='width=device-width, initial-scale=1.0, "
               "maximum-scale=1.0, minimum-scale=1.0'></header><head><style>") +
           brokerMessageStyleSheet() + QStringLiteral("</style> </head> <body><font color='white'>") + text +
           QStringLiteral("</font></body> </html>");
}

BrokerMessageViewController::BrokerMessageViewController(const PanelContext& context,
                                                         std::shared_ptr<const NotificationEntry> message,
                                                         Services services, QWidget* parent)
    : QWidget(parent), context_(context), message_(std::move(message)), services_(std::move(services)) {
    const Colors& colors = Colors::shared();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.color(ColorEntry::windowsBackground));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    if (!services_.openOutside) {
        services_.openOutside = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }
    const HtmlViewMaker& make = services_.makeWebView ? services_.makeWebView : context_.scriptedHtmlViews;
    webView_ = make ? make(this) : nullptr;
    if (webView_ == nullptr || webView_->widget() == nullptr) {
        webView_ = new TextHtmlView(this);
    }
    webView_->setOpenOutside(services_.openOutside);
    QWidget* const page = webView_->widget();
    // The page's text is light: a dark ground in both themes; the page
    // draws none of its own.
    const QColor dark = colors.color(ColorEntry::darkBackgroundColor);
    const QColor ground = dark.lightness() > 128 ? QColor(0x33, 0x37, 0x3F) : dark;
    QPalette web = page->palette();
    web.setColor(QPalette::Base, ground);
    web.setColor(QPalette::Window, ground);
    page->setAutoFillBackground(true);
    page->setPalette(web);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(page)) {
        area->viewport()->setAutoFillBackground(true);
        area->viewport()->setPalette(web);
    }
    page->setMinimumSize(480, 300);
    layout->addWidget(page, 1);

    auto* bottom = new QWidget(this);
    bottomStack_ = new QHBoxLayout(bottom);
    bottomStack_->setContentsMargins(12, 0, 12, 0);
    bottomStack_->addStretch(1);
    buttonsView_ = new QWidget(bottom);
    auto* standard = new QHBoxLayout(buttonsView_);
    standard->setContentsMargins(0, 0, 0, 0);
    cancelBtn_ = brokerMessageButton("brokerMessage.cancel", buttonsView_);
    okBtn_ = brokerMessageButton("brokerMessage.ok", buttonsView_);
    okSingleBtn_ = brokerMessageButton("brokerMessage.ok", buttonsView_);
    cancelBtn_->setFixedWidth(100);
    okBtn_->setFixedWidth(100);
    okSingleBtn_->setFixedWidth(210);
    cancelBtn_->setAccessibleName(QStringLiteral("cancelBtn_btn"));
    okBtn_->setAccessibleName(QStringLiteral("okBtn_btn"));
    okSingleBtn_->setAccessibleName(QStringLiteral("okSingleBtn_btn"));
    standard->addWidget(cancelBtn_);
    standard->addWidget(okBtn_);
    standard->addWidget(okSingleBtn_);
    bottomStack_->addWidget(buttonsView_);
    bottomStack_->addStretch(1);
    layout->addWidget(bottom);
    connect(okBtn_, &QAbstractButton::clicked, this, [this] { confirmBrokerMessage(); });
    connect(okSingleBtn_, &QAbstractButton::clicked, this, [this] { confirmBrokerMessage(); });
    connect(cancelBtn_, &QAbstractButton::clicked, this, [this] { cancelBtnAction(); });

    const bool welcome = message_ && message_->type == ChatMessageType::brokerWelcome;
    okBtn_->setVisible(welcome);
    cancelBtn_->setVisible(welcome);
    okSingleBtn_->setVisible(!welcome);
    if (message_ && isBrokerNotification(*message_) && !message_->customButtonsGroups.empty()) {
        buttonsView_->hide();
        for (std::size_t i = 0; i < message_->customButtonsGroups.size(); ++i) {
            const CustomButtonsGroup& group = message_->customButtonsGroups[i];
            auto* button = new QLButton(QString::fromStdString(group.localizedTitle()), bottom);
            button->setToolTip(QString::fromStdString(group.localizedTooltip()));
            button->cornerRadius = 4.0;
            button->backgroundColor = Qt::transparent;
            button->borderColor = colors.color(ColorEntry::darkGrayColor1);
            button->buttonTextColor = colors.color(ColorEntry::notificationContentColor);
            QFont font = button->font();
            font.setPixelSize(14);
            button->setFont(font);
            button->setFixedSize(270, 20);
            button->setProperty("tag", static_cast<int>(i));
            const int tag = static_cast<int>(i);
            connect(button, &QAbstractButton::clicked, this, [this, tag] { customButtonAction(tag); });
            bottomStack_->insertWidget(bottomStack_->count() - 1, button);
            customButtons_.push_back(button);
        }
    }
    if (message_) {
        webView_->showHtml(pageFor(*message_));
    }
    setWindowTitle(windowTitleText());
}

BrokerMessageViewController::~BrokerMessageViewController() = default;

bool BrokerMessageViewController::hasCloseBox() const { return !message_ || isBrokerNotification(*message_); }

QString BrokerMessageViewController::windowTitleText() const {
    return message_ ? QString::fromStdString(message_->title)
                    : QString::fromStdString(localized("brokerMessage.title"));
}

void BrokerMessageViewController::confirmBrokerMessage() {
    if (!message_ || finished_) {
        return;
    }
    if (!message_->brokerMessageCases.empty()) {
        // One reading at a time: a second OK while the page answers does
        // nothing.
        if (readingAnswer_) {
            return;
        }
        readingAnswer_ = true;
        const QPointer<BrokerMessageViewController> self(this);
        webView_->runScript(jsRadioButtonParser(), [self](std::optional<QVariant> result) {
            if (!self || self->finished_) {
                return;
            }
            self->readingAnswer_ = false;
            if (result && result->typeId() == QMetaType::Bool) {
                const std::string answer = result->toBool() ? "true" : "false";
                const auto& cases = self->message_->brokerMessageCases;
                if (std::find(cases.begin(), cases.end(), answer) != cases.end() &&
                    self->context_.brokerMessages.sendResponse) {
                    self->context_.brokerMessages.sendResponse(self->message_->notifID, answer,
                                                               BrokerMessageResponseType::radioButton);
                }
            }
            self->closeBrokerMessage();
        });
        return;
    }
    if (message_->type != ChatMessageType::brokerWelcome && context_.brokerMessages.sendReacted) {
        context_.brokerMessages.sendReacted(*message_);
    }
    closeBrokerMessage();
}

void BrokerMessageViewController::cancelBtnAction() {
    if (finished_) {
        return;
    }
    finish(false);
    if (services_.quit) {
        services_.quit();
    }
}

void BrokerMessageViewController::customButtonAction(int tag) {
    if (!message_ || finished_ || tag < 0 || tag >= static_cast<int>(message_->customButtonsGroups.size())) {
        return;
    }
    const CustomButtonsGroup group = message_->customButtonsGroups[static_cast<std::size_t>(tag)];
    if (context_.brokerMessages.sendResponse) {
        context_.brokerMessages.sendResponse(message_->notifID, group.title,
                                             BrokerMessageResponseType::reaction);
    }
    const std::function<void(const QUrl&)> openOutside = services_.openOutside;
    closeBrokerMessage();
    if (group.url) {
        const auto url =
            HtmlLinkPolicy::outsideAddress(QUrl(QString::fromStdString(*group.url), QUrl::StrictMode));
        if (url && openOutside) {
            openOutside(*url);
        }
    }
}

void BrokerMessageViewController::windowShouldClose() {
    if (finished_) {
        return;
    }
    if (message_ && !message_->customButtonsGroups.empty() && isBrokerNotification(*message_)) {
        if (context_.brokerMessages.sendResponse) {
            context_.brokerMessages.sendResponse(message_->notifID, std::string("BM closed"),
                                                 BrokerMessageResponseType::reaction);
        }
        closeBrokerMessage();
        return;
    }
    finish(false);
}

void BrokerMessageViewController::closeBrokerMessage() {
    finish(true);
    if (context_.sessionStatus() == SessionStatus::empty && services_.logoutByUser) {
        services_.logoutByUser();
    }
}

void BrokerMessageViewController::finish(bool next) {
    if (finished_) {
        return;
    }
    finished_ = true;
    // The dialog goes: an unread message is read now.
    if (message_ && message_->isUnread && context_.brokerMessages.markAsRead) {
        message_ = context_.brokerMessages.markAsRead(message_);
    }
    if (onClosed) {
        onClosed(next);
    }
}

} // namespace quantelo
