#include "messages/products/ProductDocumentsViewController.h"

#include "controls/buttons/QLButton.h"
#include "controls/views/ColoredView.h"
#include "controls/views/ImageUtils.h"
#include "controls/views/SpinningProgressIndicator.h"
#include "controls/views/StrangeProgress.h"
#include "controls/web/IHtmlView.h"
#include "controls/web/TextHtmlView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ProductMessages.h"
#include "platform/BundleResources.h"
#include "platform/MainQueue.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quantelo {

namespace {

constexpr const char* kChannelName = "clickListener";
constexpr const char* kIncorrect = "incorrect";

QString documentsText(const char* key) { return QString::fromStdString(localized(key)); }

// The style sheet of the broker's pages, put into each page by a script (the
// pages load without a base address); none when the sheet cannot be read.
std::optional<QString> styleScript() {
    QFile file(QString::fromStdString(bundleResourcePath("brokerMessageStyle", "css")));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QString css = QString::fromUtf8(file.readAll());
    css.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    // The sheet as a script string, quotes and all.
    QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{css}).toJson(QJsonDocument::Compact));
    quoted = quoted.mid(1, quoted.size() - 2);
    return QStringLiteral("var style = document.createElement('style');\nstyle.innerHTML = ") + quoted +
           QStringLiteral(";\ndocument.head.appendChild(style);");
}

// The mark a load puts before its page (outside the body the script
// captures).
QString pageMarkComment(int mark) { return QStringLiteral("<!--document-page %1-->").arg(mark); }

// The window the dialog is shown in: modal over the main window; its close
// box ends the dialog.
class ProductDocumentsWindow final : public QDialog {
public:
    ProductDocumentsWindow(ProductDocumentsViewController* content, QWidget* over) : QDialog(over) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::CustomizeWindowHint);
        setWindowModality(Qt::WindowModal);
        setAttribute(Qt::WA_DeleteOnClose);
        setSizeGripEnabled(true);
        setWindowTitle(content->windowTitle());
        connect(content, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window,
                         Colors::shared().color(ColorEntry::productDocumentBackgroundColor));
        setPalette(palette);
        setAutoFillBackground(true);
        resize(720, 560);
    }
};

} // namespace

const QString& ProductDocumentsViewController::jsClickListener() {
    static const QString script = QStringLiteral(R"JS((function () {
  var marker = /^document-page (\d+)$/;
  function pageMark() {
    for (var node = document.firstChild; node; node = node.nextSibling) {
      if (node.nodeType === 8 && marker.test(node.data)) { return Number(marker.exec(node.data)[1]); }
    }
    return -1;
  }
  function fieldType(input) { return String(input.type || '').toLowerCase(); }
  function inputs() { return document.getElementsByTagName('input'); }
  function post(body) { clickListener.postMessage({ page: pageMark(), body: body }); }
  function radioGroupChosen(radio) {
    if (!radio.name) { return radio.checked; }
    var all = inputs();
    for (var i = 0; i < all.length; i++) {
      if (fieldType(all[i]) === 'radio' && all[i].name === radio.name && all[i].checked) { return true; }
    }
    return false;
  }
  // The page as filled in; a password stays out of it.
  function capturedBody() {
    var copy = document.body.cloneNode(true);
    var fields = copy.getElementsByTagName('input');
    for (var i = 0; i < fields.length; i++) {
      if (fieldType(fields[i]) === 'password') { fields[i].removeAttribute('value'); }
    }
    return copy.outerHTML;
  }
  function checkAllValues() {
    var all = inputs();
    for (var i = 0; i < all.length; i++) {
      var input = all[i];
      var type = fieldType(input);
      if ((type === 'checkbox' && !input.checked) ||
          ((type === 'text' || type === 'password') && input.value === '') ||
          (type === 'radio' && !radioGroupChosen(input))) {
        post('incorrect');
        return;
      }
    }
    post(capturedBody());
  }
  function updateTextValue(event) {
    var field = event.target;
    if (fieldType(field) !== 'password') { field.setAttribute('value', field.value); }
    checkAllValues();
  }
  function markChecked(input) {
    if (input.checked) { input.setAttribute('checked', 'checked'); } else { input.removeAttribute('checked'); }
  }
  function updateCheckboxValue(event) {
    markChecked(event.target);
    checkAllValues();
  }
  function updateRadioValue(event) {
    var radio = event.target;
    markChecked(radio);
    var all = inputs();
    for (var i = 0; i < all.length; i++) {
      if (fieldType(all[i]) === 'radio' && radio.name && all[i].name === radio.name) { markChecked(all[i]); }
    }
    checkAllValues();
  }
  var all = inputs();
  for (var i = 0; i < all.length; i++) {
    var type = fieldType(all[i]);
    if (type === 'checkbox') { all[i].addEventListener('change', updateCheckboxValue); }
    if (type === 'radio') { all[i].addEventListener('change', updateRadioValue); }
    if (type === 'text' || type === 'password') { all[i].addEventListener('input', updateTextValue); }
  }
  checkAllValues();
})();
)JS");
    return script;
}

const QString& ProductDocumentsViewController::errorPage() {
    static const QString page = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"$browserEncoding\"?><html><head><meta name=\"viewport\" "
        "content=\"width=device-width, initial-scale=1.0\"></head><body><div id=\"content_container\" "
        "style=\"font-size:30px; color:#858585; text-align:center; justify-content: center; align-items: "
        "center; "
        "display: flex; height: 100%; width: 100%;\"><span style=\"display: inline-block; vertical-align: "
        "middle;\">Webpage not available</span></div></body></html>");
    return page;
}

ProductDocumentsViewController::ProductDocumentsViewController(
    const PanelContext& context, QWidget* parent, std::function<IHtmlView*(QWidget*)> makeWebView)
    : QWidget(parent), context_(context) {
    const Colors& colors = Colors::shared();
    setAccessibleName(QStringLiteral("products.document.sign_documents_windowID"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    headerView_ = new ColoredView(this);
    headerView_->setBackgroundColor(colors.color(ColorEntry::tableHeaderColor));
    headerView_->setFixedHeight(44);
    auto* header = new QHBoxLayout(headerView_);
    header->setContentsMargins(16, 0, 16, 0);
    titleLbl_ = new QLabel(headerView_);
    QFont titleFont = titleLbl_->font();
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    titleLbl_->setFont(titleFont);
    QPalette titlePalette = titleLbl_->palette();
    titlePalette.setColor(QPalette::WindowText, colors.color(ColorEntry::textFieldTextColor));
    titleLbl_->setPalette(titlePalette);
    strangeProgress_ = new StrangeProgress(headerView_);
    strangeProgress_->radius = 7;
    strangeProgress_->setFixedHeight(20);
    header->addWidget(titleLbl_, 1);
    header->addWidget(strangeProgress_);
    layout->addWidget(headerView_);

    contentView_ = new ColoredView(this);
    // The pages' text is light: a dark ground in both themes.
    const QColor dark = colors.color(ColorEntry::darkBackgroundColor);
    const QColor ground = dark.lightness() > 128 ? QColor(0x33, 0x37, 0x3F) : dark;
    contentView_->setBackgroundColor(ground);
    auto* content = new QVBoxLayout(contentView_);
    content->setContentsMargins(0, 0, 0, 0);
    const std::function<IHtmlView*(QWidget*)>& make = makeWebView ? makeWebView : context_.scriptedHtmlViews;
    webView_ = make ? make(contentView_) : nullptr;
    if (webView_ == nullptr || webView_->widget() == nullptr) {
        webView_ = new TextHtmlView(contentView_);
    }
    QWidget* const page = webView_->widget();
    page->setAccessibleName(QStringLiteral("documentWebViewID"));
    QPalette web = page->palette();
    web.setColor(QPalette::Base, ground);
    web.setColor(QPalette::Window, ground);
    web.setColor(QPalette::Text, QColor(0xE3, 0xE1, 0xE2));
    page->setPalette(web);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(page)) {
        area->viewport()->setAutoFillBackground(true);
        area->viewport()->setPalette(web);
    }
    page->setMinimumSize(480, 320);
    content->addWidget(page);
    activityIndicator_ = new SpinningProgressIndicator(QColor(0xE3, 0xE1, 0xE2), contentView_);
    activityIndicator_->setFixedSize(30, 30);
    activityIndicator_->hide();
    layout->addWidget(contentView_, 1);

    footerView_ = new ColoredView(this);
    footerView_->setBackgroundColor(colors.color(ColorEntry::productDocumentBackgroundColor));
    footerView_->setFixedHeight(52);
    auto* footer = new QHBoxLayout(footerView_);
    footer->setContentsMargins(16, 0, 16, 0);
    leftButton_ = new QLButton(documentsText("products.document.back"), footerView_);
    rightButton_ = new QLButton(documentsText("products.document.next"), footerView_);
    leftButton_->setAccessibleName(QStringLiteral("leftButton_btn"));
    rightButton_->setAccessibleName(QStringLiteral("rightButton_btn"));
    for (QLButton* button : {leftButton_, rightButton_}) {
        button->setFixedSize(110, 26);
        button->setImageHugsTitle(true);
        button->imageOffset = 4;
    }
    leftButton_->setImagePosition(ImagePosition::imageLeft);
    rightButton_->setImagePosition(ImagePosition::imageRight);
    footer->addWidget(leftButton_);
    footer->addStretch(1);
    footer->addWidget(rightButton_);
    layout->addWidget(footerView_);
    connect(leftButton_, &QAbstractButton::clicked, this, [this] { leftButtonAction(); });
    connect(rightButton_, &QAbstractButton::clicked, this, [this] { rightButtonAcrion(); });

    webView_->setMessageHandler(
        QString::fromLatin1(kChannelName),
        [self = QPointer<ProductDocumentsViewController>(this)](const QVariant& body) {
            if (self) {
                self->didReceiveScriptMessage(body);
            }
        });
    webView_->addPageScript(jsClickListener());
    if (const std::optional<QString> style = styleScript()) {
        webView_->addPageScript(*style);
    }
    webView_->setLoadHandlers(
        [self = QPointer<ProductDocumentsViewController>(this)] {
            if (self) {
                self->centreActivityIndicator();
                self->activityIndicator_->show();
                self->activityIndicator_->startAnimation();
            }
        },
        [self = QPointer<ProductDocumentsViewController>(this)](bool ok) {
            if (self) {
                self->loadFinished(ok);
            }
        });
    // No documents yet: setupDocuments brings them and loads the first.
    strangeProgress_->hide();
    updateButtons();
    updateTitleLabel();
    updateWindowTitle();
}

ProductDocumentsViewController::~ProductDocumentsViewController() = default;

void ProductDocumentsViewController::setupDocuments(const ProductDocumentResponseMessage* response,
                                                    std::int32_t productID) {
    productID_ = productID;
    items_.clear();
    if (response != nullptr) {
        for (const DocumentGroup& group : response->documentGroups) {
            items_.push_back(group.copy());
        }
    }
    currentDocumentIndex_ = 0;
    strangeProgress_->setVisible(items_.size() >= 2);
    updateProgress();
    updateButtons();
    loadCurrentDocument();
    updateTitleLabel();
    updateWindowTitle();
}

void ProductDocumentsViewController::showDocuments(QWidget* presenting) {
    auto* window = new ProductDocumentsWindow(this, presenting);
    window->show();
    const QPointer<QDialog> shown(window);
    MainQueue::async([shown] {
        if (shown) {
            shown->raise();
            shown->activateWindow();
        }
    });
}

QString ProductDocumentsViewController::windowTitleText() const {
    const QString position =
        QStringLiteral("%1/%2").arg(currentDocumentIndex_ + 1).arg(static_cast<int>(items_.size()));
    return documentsText("products.document.sign_documents").replace(QStringLiteral("%@"), position);
}

void ProductDocumentsViewController::leftButtonAction() {
    if (currentDocumentIndex_ > 0) {
        showDocument(currentDocumentIndex_ - 1);
    }
}

void ProductDocumentsViewController::rightButtonAcrion() { nextDocument(); }

void ProductDocumentsViewController::didReceiveScriptMessage(const QVariant& message) {
    // Only the current page's word counts.
    const QVariantMap fields = message.toMap();
    if (fields.value(QStringLiteral("page")).toInt() != pageMark_ || currentDocumentIndex_ < 0 ||
        currentDocumentIndex_ >= static_cast<int>(items_.size()) || showingErrorPage_) {
        return;
    }
    const QVariant body = fields.value(QStringLiteral("body"));
    DocumentGroup& document = items_[static_cast<std::size_t>(currentDocumentIndex_)];
    if (body.typeId() == QMetaType::QString && body.toString() == QLatin1String(kIncorrect)) {
        document.allowNext = false;
    } else {
        document.allowNext = true;
        document.documentContent = body.typeId() == QMetaType::QString ? body.toString().toStdString() : "";
    }
    updateButtons();
}

void ProductDocumentsViewController::updateButtons() {
    const bool last = currentDocumentIndex_ + 1 >= static_cast<int>(items_.size());
    const QColor text = rightButton_->buttonTextColor;
    rightButton_->setText(documentsText(last ? "products.document.done" : "products.document.next"));
    rightButton_->setImage(tintedImage(namedImage(QString::fromLatin1(last ? "doneImg" : "nextImg")), text));
    leftButton_->setText(documentsText("products.document.back"));
    leftButton_->setImage(tintedImage(namedImage(QStringLiteral("prevImg")), leftButton_->buttonTextColor));
    leftButton_->setVisible(items_.size() > 1 && currentDocumentIndex_ > 0);
    const bool allowNext = currentDocumentIndex_ < static_cast<int>(items_.size()) &&
                           items_[static_cast<std::size_t>(currentDocumentIndex_)].allowNext;
    rightButton_->setEnabled(allowNext);
    rightButton_->setEnabledTooltip(QString());
    rightButton_->setDisabledTooltip(documentsText("products.requiredFieldAreMissed"));
}

void ProductDocumentsViewController::updateProgress() {
    if (strangeProgress_->isHidden()) {
        return;
    }
    strangeProgress_->pointsCount = static_cast<int>(items_.size());
    strangeProgress_->currentIndex = currentDocumentIndex_;
    strangeProgress_->setFixedWidth(static_cast<int>(items_.size()) * 36);
    strangeProgress_->update();
}

void ProductDocumentsViewController::updateTitleLabel() {
    const bool known = currentDocumentIndex_ < static_cast<int>(items_.size()) &&
                       items_[static_cast<std::size_t>(currentDocumentIndex_)].name.has_value();
    titleLbl_->setText(
        known ? QString::fromStdString(*items_[static_cast<std::size_t>(currentDocumentIndex_)].name)
              : QString());
}

void ProductDocumentsViewController::loadCurrentDocument() {
    centreActivityIndicator();
    activityIndicator_->show();
    activityIndicator_->startAnimation();
    showingErrorPage_ = false;
    ++pageMark_;
    const std::string content =
        currentDocumentIndex_ < static_cast<int>(items_.size())
            ? items_[static_cast<std::size_t>(currentDocumentIndex_)].documentContent.value_or("")
            : std::string();
    webView_->showHtml(pageMarkComment(pageMark_) + QString::fromStdString(content));
}

void ProductDocumentsViewController::updateWindowTitle() { setWindowTitle(windowTitleText()); }

void ProductDocumentsViewController::nextDocument() {
    if (signed_) {
        return;
    }
    if (currentDocumentIndex_ + 1 < static_cast<int>(items_.size())) {
        showDocument(currentDocumentIndex_ + 1);
        return;
    }
    // Done: every document, as filled in, goes to the delegate once.
    signed_ = true;
    if (DocumentsBookViewControllerDelegate* delegate = delegate_.get()) {
        ProductDocumentResponseMessage documents;
        documents.documentGroups = items_;
        delegate->documentsSigned(documents, productID_);
    }
    if (QWidget* shownIn = window(); shownIn != this) {
        shownIn->close();
    }
}

void ProductDocumentsViewController::showDocument(int index) {
    currentDocumentIndex_ = index;
    updateButtons();
    updateProgress();
    updateTitleLabel();
    loadCurrentDocument();
    updateWindowTitle();
}

void ProductDocumentsViewController::loadFinished(bool ok) {
    activityIndicator_->stopAnimation();
    activityIndicator_->hide();
    if (!ok && !showingErrorPage_) {
        // The document could not be shown: the error page takes its place.
        showingErrorPage_ = true;
        webView_->showHtml(errorPage());
    }
}

void ProductDocumentsViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    centreActivityIndicator();
}

void ProductDocumentsViewController::centreActivityIndicator() {
    const QSize area = contentView_->size();
    activityIndicator_->move((area.width() - activityIndicator_->width()) / 2,
                             (area.height() - activityIndicator_->height()) / 2);
    activityIndicator_->raise();
}

} // namespace quantelo
