/*
 * Runs a panel with two tabs, subscriptions and requests, and swaps their pages in one content
 * area. The constructor creates both pages hidden; viewDidLoad then builds the segmented control
 * and shows the first tab. Later selections arrive through segmentedControlDidSelect and go to
 * showSelectedTab, which parks the old page under the panel and lays out the new one. The panel's
 * colour properties are those of the request table, whichever tab is in front.
 */
#include "messages/products/ProductsViewController.h"

#include "controls/buttons/QLSegment.h"
#include "messages/products/ProductCollectionBlockViewController.h"
#include "messages/products/ProductRequestViewController.h"
#include "messages/products/ProductTexts.h"
#include "stores/ProductBox.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace quantelo {

ProductsViewController::ProductsViewController(const PanelContext& context, QWidget* parent)
    : BaseViewController(context, parent, std::string(registryName)) {
    setObjectName(QString::fromLatin1(registryName));
    identifierPanel = registryName;
    createControllers();
}

ProductsViewController::~ProductsViewController() = default;

ProductCollectionBlockViewController* ProductsViewController::subscriptionsController() const {
    return subscriptionsController_;
}

ProductRequestViewController* ProductsViewController::requestsController() const {
    return requestsController_;
}

// The three factories build the same class and differ in what follows: makeNew sets
// isNewController, decode passes the fresh panel and the JSON object to decodedPanel, and
// makeModal ignores its string argument.
bool ProductsViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<ProductsViewController>(context);
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<ProductsViewController>(context), object);
    };
    factory.makeModal = [](const PanelContext& context,
                           std::string_view) -> std::unique_ptr<BaseViewController> {
        return std::make_unique<ProductsViewController>(context);
    };
    return registry.registerPanel(registryName, std::move(factory));
}

// The pages are made before the view is loaded, so the accessors can return them right after
// construction. As children of the panel they are deleted with it.
void ProductsViewController::createControllers() {
    subscriptionsController_ = new ProductCollectionBlockViewController(panelContext(), this);
    subscriptionsController_->hide();
    subscriptionsController_->setType(allProductCategoriesTypes().front());
    subscriptionsController_->setDelegate(this);
    requestsController_ = new ProductRequestViewController(panelContext(), this);
    requestsController_->hide();
    requestsController_->parentController = this;
}

void ProductsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setName(productsText("products.header.title"));
    if (linkControl() != nullptr) {
        linkControl()->styleMask = LinkStyleMask(LinkStyleMask::onTop);
    }
    setAutoFillBackground(true);
    ThemeFollower::keepColor(*this, QPalette::Window, ColorEntry::productControllerBackground);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 6, 8, 6);
    segmentedControl_ = new QLSegmentedControl(header);
    segmentedControl_->setFixedSize(320, 24);
    headerLayout->addStretch(1);
    headerLayout->addWidget(segmentedControl_);
    headerLayout->addStretch(1);
    root->addWidget(header);
    contentView_ = new QWidget(this);
    root->addWidget(contentView_, 1);

    QLSegment subscriptions;
    subscriptions.key = QStringLiteral("products.tab.subscriptions");
    subscriptions.title = productsText("products.tab.subscriptions");
    subscriptions.makeAttributedTitle();
    QLSegment requests;
    requests.key = QStringLiteral("products.tab.requests");
    requests.title = productsText("products.tab.requests");
    requests.tooltip = productsText("products.tab.requests.tooltip");
    requests.makeAttributedTitle();
    segmentedControl_->setSegments({subscriptions, requests});
    segmentedControl_->setDelegate(this);
    // Index 0 is the subscriptions tab, by the order given to setSegments; showSelectedTab relies
    // on the same numbers, so the two must change together.
    segmentedControl_->selectedIndex = 0;
    segmentedControl_->update();
    showSelectedTab();
}

void ProductsViewController::segmentedControlDidSelect(QLSegmentedControl&) { showSelectedTab(); }

void ProductsViewController::showSelectedTab() {
    if (segmentedControl_ == nullptr || contentView_ == nullptr) {
        return;
    }
    // Only direct children are pages. Without the flag the widgets nested inside a page would be
    // torn out of it as well.
    for (QWidget* child : contentView_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        // Back under the panel, the page keeps its state and an owner while the other one is in
        // front.
        child->setParent(this);
    }
    // A widget holds one layout at a time, so the old one must go before a new QVBoxLayout is
    // installed. Deleting a layout leaves its widgets alive, and on the first call the pointer is
    // null, which delete accepts.
    delete contentView_->layout();
    QWidget* view = nullptr;
    const int index = segmentedControl_->selectedIndex;
    if (index == 1 && requestsController_) {
        requestsController_->loadViewIfNeeded();
        requestsController_->viewWillAppear();
        view = requestsController_;
    } else if (index == 0 && subscriptionsController_) {
        subscriptionsController_->loadViewIfNeeded();
        view = subscriptionsController_;
    }
    if (view == nullptr) {
        return;
    }
    auto* layout = new QVBoxLayout(contentView_);
    layout->setContentsMargins(0, 0, 0, 0);
    view->setParent(contentView_);
    layout->addWidget(view);
    // Both hide() and setParent leave a page hidden, so it has to be shown explicitly after the
    // move.
    view->show();
    // Runs after the page is laid out and shown. requestsController_ cannot be null here, since
    // index 1 without a page has already returned.
    if (index == 1) {
        requestsController_->reloadDefaultPeriod();
    }
}

void ProductsViewController::updateSubscriptionsCount(int count) {
    if (segmentedControl_ == nullptr) {
        return;
    }
    if (!segmentedControl_->segments.empty()) {
        QLSegment& first = segmentedControl_->segments.front();
        // The title is built anew from the translated text, so counts do not pile up: 3 and then 5
        // end as "(5)", not "(3) (5)". The attributed title is made again afterwards because it
        // was made from the earlier title.
        first.title = productsText("products.tab.subscriptions") + QStringLiteral(" (%1)").arg(count);
        first.makeAttributedTitle();
        if (!segmentedControl_->segmentButtons().empty()) {
            segmentedControl_->segmentButtons().front()->setAccessibleName(first.title);
        }
    }
    segmentedControl_->update();
}

DynPropertyList ProductsViewController::getProperties() {
    return requestsController_ ? requestsController_->quickTable()->colorProperties(false)
                               : DynPropertyList{};
}

DynPropertyList ProductsViewController::getDefaultProperties() {
    return requestsController_ ? requestsController_->quickTable()->colorProperties(true) : DynPropertyList{};
}

} // namespace quantelo
