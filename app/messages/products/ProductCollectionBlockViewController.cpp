#include "messages/products/ProductCollectionBlockViewController.h"

#include "cache/DataCache.h"
#include "codec/requests/ProductDocument.h"
#include "controls/buttons/Alert.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/views/ColoredView.h"
#include "controls/views/EmptyContentView.h"
#include "messages/ProductMessages.h"
#include "messages/products/ProductCollectionView.h"
#include "messages/products/ProductDocumentsViewController.h"
#include "messages/products/ProductTexts.h"
#include "platform/MainQueue.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "stores/ProductBox.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "trading/Product.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace quantelo {

namespace {

constexpr int kPageHeaderHeight = 32;

// The page's ground in the theme's colour, again after every switch.
void fillPageBackground(QWidget& widget, ColorEntry entry) {
    widget.setAutoFillBackground(true);
    ThemeFollower::keepColor(widget, QPalette::Window, entry);
}

} // namespace

ProductCollectionBlockViewController::ProductCollectionBlockViewController(const PanelContext& context,
                                                                           QWidget* parent)
    : QWidget(parent), context_(context), type_(ProductCategoriesType::all) {
    setObjectName(QString::fromLatin1(registryName));
}

ProductCollectionBlockViewController::~ProductCollectionBlockViewController() { observers_.clear(); }

Alert* ProductCollectionBlockViewController::confirmationAlert() const { return confirmationAlert_; }

void ProductCollectionBlockViewController::loadViewIfNeeded() {
    if (viewLoaded_) {
        return;
    }
    viewLoaded_ = true;
    viewDidLoad();
}

void ProductCollectionBlockViewController::viewDidLoad() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    headerContainerView_ = new ColoredView(this);
    const auto headerGround = [view = headerContainerView_] {
        view->setBackgroundColor(Colors::shared().color(ColorEntry::toolBarBackgroundColor));
    };
    headerGround();
    ThemeFollower::follow(*headerContainerView_, headerGround);
    headerContainerView_->setFixedHeight(kPageHeaderHeight);
    auto* header = new QHBoxLayout(headerContainerView_);
    header->setContentsMargins(8, 4, 8, 4);
    productPopup_ = new KXPopUpButton(headerContainerView_);
    productPopup_->setNotifications(context_.notifications);
    productPopup_->setMinimumWidth(160);
    header->addWidget(productPopup_);
    header->addStretch(1);
    root->addWidget(headerContainerView_);

    emptyContentView_ = new EmptyContentView(this);
    emptyContentView_->emptyLabel()->setText(productsText("products.noProducts"));
    root->addWidget(emptyContentView_, 1);

    scrollView_ = new QScrollArea(this);
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setWidgetResizable(true);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stackHolder_ = new QWidget(scrollView_);
    fillPageBackground(*stackHolder_, ColorEntry::productControllerBackground);
    stackView_ = new QVBoxLayout(stackHolder_);
    stackView_->setContentsMargins(0, 0, 0, 0);
    stackView_->setSpacing(4);
    stackView_->addStretch(1);
    scrollView_->setWidget(stackHolder_);
    root->addWidget(scrollView_, 1);

    reloadCollections();

    const QPointer<ProductCollectionBlockViewController> self(this);
    const auto reload = [self](const Notification&) {
        MainQueue::async([self] {
            if (self) {
                self->reloadCollections();
            }
        });
    };
    for (const std::string* name :
         {&SessionNotification::didFinishTransfer(), &SessionNotification::productStatusUpdate(),
          &SessionNotification::productUpdate()}) {
        observers_.push_back(observe(context_.notifications, *name, reload));
    }
    setupFilterPopup();
}

void ProductCollectionBlockViewController::setupFilterPopup() {
    const QSignalBlocker blocker(productPopup_);
    for (const ProductCategoriesType filter : allProductCategoriesTypes()) {
        productPopup_->addItem(QString::fromStdString(description(filter)), static_cast<int>(filter));
    }
    productPopup_->selectItemAtIndex(0);
    connect(productPopup_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto& filters = allProductCategoriesTypes();
        if (index >= 0 && index < static_cast<int>(filters.size())) {
            selectFilter(filters[static_cast<std::size_t>(index)]);
        }
    });
}

void ProductCollectionBlockViewController::selectFilter(ProductCategoriesType type) {
    type_ = type;
    for (auto& [category, view] : collectionViewByCategory_) {
        if (view) {
            view->hide();
            view->deleteLater();
        }
    }
    collectionViewByCategory_.clear();
    reloadCollections();
}

void ProductCollectionBlockViewController::scheduleReload() {
    const QPointer<ProductCollectionBlockViewController> self(this);
    MainQueue::async([self] {
        if (self) {
            self->reloadCollections();
        }
    });
}

std::vector<ProductCollectionView*> ProductCollectionBlockViewController::shownGroups() const {
    std::vector<ProductCollectionView*> groups;
    if (stackView_ == nullptr) {
        return groups;
    }
    for (int i = 0; i < stackView_->count(); ++i) {
        if (auto* view = qobject_cast<ProductCollectionView*>(stackView_->itemAt(i)->widget())) {
            groups.push_back(view);
        }
    }
    return groups;
}

ProductCollectionView* ProductCollectionBlockViewController::group(const std::string& category) const {
    const auto found = collectionViewByCategory_.find(category);
    return found == collectionViewByCategory_.end() ? nullptr : found->second.data();
}

void ProductCollectionBlockViewController::reloadCollections() {
    loadViewIfNeeded();
    categories_ = context_.products.productCategories ? context_.products.productCategories(type_)
                                                      : std::vector<ProductsCategory>{};
    emptyContentView_->setHidden(!categories_.empty());
    scrollView_->setHidden(categories_.empty());
    for (ProductCollectionView* view : shownGroups()) {
        stackView_->removeWidget(view);
        view->hide();
    }
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    const int width = std::max(scrollView_->viewport()->width(), stackHolder_->width());
    int total = 0;
    int position = 0;
    for (const ProductsCategory& category : categories_) {
        QPointer<ProductCollectionView>& held = collectionViewByCategory_[category.category()];
        if (!held) {
            held = new ProductCollectionView(stackHolder_);
            held->resize(width, ProductCollectionView::kHeight);
            if (collectionViewByCategory_.size() == 1) {
                held->isOpened = true;
                held->updateOpenState();
            }
        }
        held->setDelegate(this);
        stackView_->insertWidget(position++, held);
        held->show();
        held->configure(category, cache);
        total += static_cast<int>(category.products.size());
    }
    shownCount_ = total;
    if (auto* owner = delegate_.get()) {
        owner->productsCountChanged(total);
    }
}

void ProductCollectionBlockViewController::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

bool ProductCollectionBlockViewController::showsConfirmations() const {
    return !context_.settings || context_.settings->showInfoSubscribeUnsubscribe;
}

void ProductCollectionBlockViewController::addShowNextTimeBox(Alert& alert) {
    if (alert.checkBox == nullptr) {
        return;
    }
    alert.checkBox->setText(productsText("general.alert.showNextTime"));
    QPalette palette = alert.checkBox->palette();
    palette.setColor(QPalette::WindowText, Colors::shared().color(ColorEntry::textFieldTextColor));
    alert.checkBox->setPalette(palette);
    alert.checkBox->setVisible(true);
    alert.checkBox->setChecked(showsConfirmations());
    const std::shared_ptr<Settings> settings = context_.settings;
    // Written and saved at once, whichever button then closes the box.
    alert.checkBoxHandler = [settings](bool checked) {
        if (settings) {
            settings->showInfoSubscribeUnsubscribe = checked;
            settings->save();
        }
    };
}

void ProductCollectionBlockViewController::confirm(Alert* alert, std::function<void()> yes) {
    confirmationAlert_ = alert;
    const QPointer<ProductCollectionBlockViewController> self(this);
    auto no = [self] {
        if (self) {
            self->scheduleReload();
        }
    };
    if (presentConfirmation) {
        alert->configureButtons(std::move(yes), std::move(no), {});
        presentConfirmation(*alert);
        return;
    }
    alert->present(this, std::move(yes), std::move(no));
}

void ProductCollectionBlockViewController::send(std::int32_t productID, ProductRequestType type,
                                                bool reloadOnAnswer) {
    const QPointer<ProductCollectionBlockViewController> self(this);
    if (!context_.products.manage) {
        // Nothing can go: the card is enabled again at once.
        scheduleReload();
        return;
    }
    context_.products.manage(productID, type, std::nullopt, [self, reloadOnAnswer](bool sent) {
        if (!reloadOnAnswer && sent) {
            return;
        }
        MainQueue::async([self] {
            if (self) {
                self->reloadCollections();
            }
        });
    });
}

void ProductCollectionBlockViewController::subscribeClicked(const std::shared_ptr<const Product>& product) {
    if (!product) {
        return;
    }
    const std::int32_t productID = product->productID();
    const QString name = QString::fromStdString(product->name());
    const QPointer<ProductCollectionBlockViewController> self(this);
    if (product->isProcessing()) {
        // A request on its way is cancelled, when the product's rule lets it
        // be (the card then offers it); else the press waits for its answer.
        if (!product->isOwnRequestCancelable()) {
            return;
        }
        auto* alert = new Alert(AlertStyle::confirmationStyle, context_.alertEnvironment);
        alert->setMessage(productsFormat("products.request.doYouWantCancel",
                                         {productRequestTimeText(product->productRequestTime()),
                                          productRequestTypeText(product->productRequestType()), name}));
        confirm(alert, [self, productID] {
            if (self) {
                self->send(productID, ProductRequestType::cancel, true);
            }
        });
        return;
    }
    if (product->isSubscribed()) {
        if (!showsConfirmations()) {
            send(productID, ProductRequestType::unsubscribe, true);
            return;
        }
        auto* alert = new Alert(AlertStyle::confirmationStyle, context_.alertEnvironment);
        alert->headerTitle = productsText("products.alert.unsubscribe.header");
        alert->setTitle(*alert->headerTitle);
        alert->setMessage(productsFormat("products.alert.unsubscribe.text", {name}));
        alert->setSecondMessage(productsText("products.alert.unsubscribe.attentionMessage"));
        if (alert->secondMessageLbl != nullptr) {
            QPalette palette = alert->secondMessageLbl->palette();
            palette.setColor(QPalette::WindowText, Colors::shared().color(ColorEntry::ecErrorTextColor));
            alert->secondMessageLbl->setPalette(palette);
        }
        addShowNextTimeBox(*alert);
        confirm(alert, [self, productID] {
            if (self) {
                self->send(productID, ProductRequestType::unsubscribe, true);
            }
        });
        return;
    }
    if (!showsConfirmations()) {
        requestSubscription(product);
        return;
    }
    auto* alert = new Alert(AlertStyle::confirmationStyle, context_.alertEnvironment);
    alert->headerTitle = productsText("products.alert.subscribe.header");
    alert->setTitle(*alert->headerTitle);
    alert->setMessage(productsFormat("products.alert.subscribe.text", {name}));
    addShowNextTimeBox(*alert);
    confirm(alert, [self, product] {
        if (self) {
            self->requestSubscription(product);
        }
    });
}

void ProductCollectionBlockViewController::requestSubscription(
    const std::shared_ptr<const Product>& product) {
    if (!product) {
        return;
    }
    const std::int32_t productID = product->productID();
    if (!product->productHasDocuments()) {
        send(productID, ProductRequestType::subscribe, true);
        return;
    }
    if (!context_.products.requestDocuments) {
        scheduleReload();
        return;
    }
    const QPointer<ProductCollectionBlockViewController> self(this);
    context_.products.requestDocuments(
        productID, [self, productID](const PanelContext::Products::Documents& documents,
                                     const std::optional<std::string>&) {
            MainQueue::async([self, productID, documents] {
                if (!self) {
                    return;
                }
                if (!documents || documents->documentGroups.empty()) {
                    // Nothing to sign (or no answer): the subscription goes as it is.
                    if (documents && self->context_.products.manage) {
                        self->context_.products.manage(productID, ProductRequestType::subscribe, std::nullopt,
                                                       {});
                    }
                } else {
                    auto* dialog = new ProductDocumentsViewController(self->context_, nullptr);
                    dialog->setDelegate(self.data());
                    dialog->setupDocuments(documents.get(), productID);
                    if (self->presentDocuments) {
                        self->presentDocuments(*dialog);
                    } else {
                        dialog->showDocuments(self->window());
                    }
                }
                self->reloadCollections();
            });
        });
}

void ProductCollectionBlockViewController::documentsSigned(const ProductDocumentResponseMessage& documents,
                                                           std::int32_t productID) {
    if (!context_.products.manage) {
        return;
    }
    const std::vector<ProductDocument> signedDocuments = documents.signedDocuments();
    context_.products.manage(productID, ProductRequestType::subscribe, signedDocuments, {});
}

} // namespace quantelo
