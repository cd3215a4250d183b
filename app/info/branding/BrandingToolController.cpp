/*
 * Connects a broker's tool, as saved in a workspace or set by its owner, with the view that shows
 * it. The address and title are kept as plain fields; viewDidLoad turns the title into the panel's
 * name, and each show event passes the address through brandingToolAddress to the view. The token
 * is joined to the address only at that moment, so the stored url, which encode writes, is not the
 * token-carrying copy.
 */
#include "info/branding/BrandingToolController.h"

#include "info/branding/BrandingToolView.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"

#include <QVBoxLayout>

namespace quantelo {

// The base makes the empty context itself: a temporary one made here and
// inlined at -O3 reads to GCC 12 as a context with unset functions.
BrandingToolController::BrandingToolController(QWidget* parent, std::function<bool(const QUrl&)> opener)
    : BaseViewController(parent) {
    buildView(std::move(opener));
}

BrandingToolController::BrandingToolController(const PanelContext& context, QWidget* parent,
                                               std::function<bool(const QUrl&)> opener)
    : BaseViewController(context, parent) {
    buildView(std::move(opener));
}

void BrandingToolController::buildView(std::function<bool(const QUrl&)> opener) {
    identifierPanel = registryName;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new BrandingToolView(this, std::move(opener));
    layout->addWidget(view_);
}

BrandingToolController::~BrandingToolController() = default;

// Without an address the view keeps what it showed before, title included. The token is read on
// each call, so one set later takes effect at the next show.
void BrandingToolController::showURL(const std::optional<QUrl>& address) {
    if (!address) {
        return;
    }
    view_->setTitle(QString::fromStdString(toolTitle));
    if (const std::optional<QUrl> opens = brandingToolAddress(*address, token)) {
        view_->showAddress(*opens);
    } else {
        view_->showText(address->toString());
    }
}

void BrandingToolController::encode(nlohmann::ordered_json& object) {
    BaseViewController::encode(object);
    if (url) {
        object["url"] = url->toString().toStdString();
    }
    object["toolTitle"] = toolTitle;
}

// Clears the earlier address and title first, so decoding twice leaves nothing of the first
// object. A "url" of another type throws and fails the restore, while a "toolTitle" of another
// type is passed over.
void BrandingToolController::initFromDecoder(const nlohmann::json& object) {
    BaseViewController::initFromDecoder(object);
    url.reset();
    toolTitleRestored.reset();
    if (const auto found = object.find("url"); found != object.end()) {
        if (!found->is_string()) {
            throw nlohmann::json::type_error::create(302, "a tool's \"url\" is not a string", &*found);
        }
        url = QUrl(QString::fromStdString(found->get<std::string>()));
    }
    if (const auto found = object.find("toolTitle"); found != object.end() && found->is_string()) {
        toolTitleRestored = found->get<std::string>();
    }
    // A restored panel has no tool, and so no token to carry.
    token.reset();
}

void BrandingToolController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The restored title waits here and replaces toolTitle before the name is set; an empty title
    // leaves the panel's name alone.
    if (toolTitleRestored) {
        toolTitle = *toolTitleRestored;
    }
    if (!toolTitle.empty()) {
        setName(QString::fromStdString(toolTitle));
    }
}

void BrandingToolController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    showURL(url);
}

bool registerBrandingToolController(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) {
        return std::make_unique<BrandingToolController>(context);
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<BrandingToolController>(context), object);
    };
    return registry.registerPanel(BrandingToolController::registryName, std::move(factory));
}

} // namespace quantelo
