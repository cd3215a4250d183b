#pragma once

#include "controls/WeakDelegate.h"
#include "messages/products/DocumentsBookViewControllerDelegate.h"
#include "messages/products/ProductCollectionBlockViewControllerDelegate.h"
#include "messages/products/ProductSubscribeDelegate.h"
#include "platform/NotificationCenter.h"
#include "workspace/PanelContext.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace quantelo {

class Alert;
class ColoredView;
class EmptyContentView;
class KXPopUpButton;
class Product;
class ProductCollectionView;
class ProductDocumentsViewController;
class ProductsCategory;
enum class ProductCategoriesType : std::uint8_t;

// The subscriptions tab of the products panel: the products of the filter
// (all, subscribed, available, processing) grouped by category into
// collapsible, paged rows of cards. A card's button cancels a pending
// request, unsubscribes or subscribes (documents signed first where the
// product has them), each behind its confirmation; subscribe and
// unsubscribe ask only while the setting "showInfoSubscribeUnsubscribe" is
// on. The page rebuilds from the product store after every answer and store
// notification, keeping each group's state while the filter stays, and tells
// its owner how many products it shows. Main thread only.
class ProductCollectionBlockViewController : public QWidget,
                                             public ProductSubscribeDelegate,
                                             public DocumentsBookViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr const char* registryName = "ProductCollectionBlockViewController";

    explicit ProductCollectionBlockViewController(const PanelContext& context, QWidget* parent = nullptr);
    ~ProductCollectionBlockViewController() override;

    // `delegate` must implement ProductCollectionBlockViewControllerDelegate.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }
    // Shows a confirmation; none: the box is queued over this view.
    std::function<void(Alert& alert)> presentConfirmation;
    // Shows the signing dialog; none: over this view's window.
    std::function<void(ProductDocumentsViewController& dialog)> presentDocuments;

    void loadViewIfNeeded();
    bool isViewLoaded() const { return viewLoaded_; }
    ProductCategoriesType type() const { return type_; }
    void setType(ProductCategoriesType type) { type_ = type; }
    // A new filter: every group made anew, the first one open.
    void selectFilter(ProductCategoriesType type);
    void reloadCollections();
    void requestSubscription(const std::shared_ptr<const Product>& product);

    // ProductSubscribeDelegate
    void subscribeClicked(const std::shared_ptr<const Product>& product) override;
    // DocumentsBookViewControllerDelegate
    void documentsSigned(const ProductDocumentResponseMessage& documents, std::int32_t productID) override;

    const std::vector<ProductsCategory>& categories() const { return categories_; }
    // The groups shown, in order.
    std::vector<ProductCollectionView*> shownGroups() const;
    ProductCollectionView* group(const std::string& category) const;
    EmptyContentView* emptyContentView() const { return emptyContentView_; }
    KXPopUpButton* productPopup() const { return productPopup_; }
    Alert* confirmationAlert() const;
    int shownCount() const { return shownCount_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void viewDidLoad();
    void setupFilterPopup();
    // reloadCollections on the main queue's next turn, while the page lives.
    void scheduleReload();
    void send(std::int32_t productID, ProductRequestType type, bool reloadOnAnswer);
    void confirm(Alert* alert, std::function<void()> yes);
    void addShowNextTimeBox(Alert& alert);
    bool showsConfirmations() const;

    PanelContext context_;
    ColoredView* headerContainerView_ = nullptr;
    KXPopUpButton* productPopup_ = nullptr;
    EmptyContentView* emptyContentView_ = nullptr;
    QScrollArea* scrollView_ = nullptr;
    QWidget* stackHolder_ = nullptr;
    QVBoxLayout* stackView_ = nullptr;
    std::vector<ProductsCategory> categories_;
    std::map<std::string, QPointer<ProductCollectionView>> collectionViewByCategory_;
    QPointer<Alert> confirmationAlert_;
    ProductCategoriesType type_;
    WeakDelegate<ProductCollectionBlockViewControllerDelegate> delegate_;
    std::vector<ObserverRegistration> observers_;
    int shownCount_ = 0;
    bool viewLoaded_ = false;
};

} // namespace quantelo
