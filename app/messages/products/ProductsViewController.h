#pragma once

#include "controls/buttons/QLSegmentedControl.h"
#include "messages/products/ProductCollectionBlockViewControllerDelegate.h"
#include "workspace/panel/BaseViewController.h"

#include <QPointer>

#include <memory>

namespace quantelo {

class PanelRegistry;
class ProductCollectionBlockViewController;
class ProductRequestViewController;

// The products panel: two tabs over a content area, the product cards of the
// subscriptions page (its count in the first tab's title) and the history of
// subscription requests, fetched anew for the default period each time its
// tab is chosen. A panel always opens on the subscriptions tab; its
// Properties are the request table's colours. Main thread only.
class ProductsViewController : public BaseViewController,
                               public QLSegmentedControlDelegate,
                               public ProductCollectionBlockViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr const char* registryName = "ProductsViewController";

    explicit ProductsViewController(const PanelContext& context, QWidget* parent = nullptr);
    ~ProductsViewController() override;

    // The panel kind and its modal slot, both under registryName.
    static bool registerIn(PanelRegistry& registry);

    void showSelectedTab();
    void updateSubscriptionsCount(int count);

    QLSegmentedControl* segmentedControl() const { return segmentedControl_; }
    QWidget* contentView() const { return contentView_; }
    ProductCollectionBlockViewController* subscriptionsController() const;
    ProductRequestViewController* requestsController() const;

    std::string_view holderClassName() const override { return registryName; }
    DynPropertyList getProperties() override;
    DynPropertyList getDefaultProperties() override;

    // QLSegmentedControlDelegate
    void segmentedControlDidSelect(QLSegmentedControl& control) override;
    // ProductCollectionBlockViewControllerDelegate
    void productsCountChanged(int count) override { updateSubscriptionsCount(count); }

protected:
    void viewDidLoad() override;

private:
    void createControllers();

    QLSegmentedControl* segmentedControl_ = nullptr;
    QWidget* contentView_ = nullptr;
    QPointer<ProductCollectionBlockViewController> subscriptionsController_;
    QPointer<ProductRequestViewController> requestsController_;
};

} // namespace quantelo
