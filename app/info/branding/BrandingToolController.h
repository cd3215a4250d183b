#pragma once

#include "info/branding/BrandingToolAddress.h"
#include "workspace/panel/BaseViewController.h"

#include <QUrl>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

class BrandingToolView;
class PanelRegistry;

// The panel of a broker's external tool: its title and address, opened in the
// system's browser (only http and https addresses open). Saved as "url" and
// "toolTitle"; a restored panel keeps its address and carries no token.
class BrandingToolController : public BaseViewController {
    Q_OBJECT

public:
    static constexpr const char* registryName = "BrandingToolController";

    explicit BrandingToolController(QWidget* parent = nullptr, std::function<bool(const QUrl&)> opener = {});
    explicit BrandingToolController(const PanelContext& context, QWidget* parent = nullptr,
                                    std::function<bool(const QUrl&)> opener = {});
    ~BrandingToolController() override;

    std::optional<QUrl> url;
    std::string toolTitle;
    std::optional<std::string> toolTitleRestored;
    // The user's token, for a tool that carries it; never saved.
    std::optional<BrandingToolToken> token;

    BrandingToolView* toolView() const { return view_; }
    // Shows the address, or its text when it does not open.
    void showURL(const std::optional<QUrl>& address);

    std::string_view holderClassName() const override { return registryName; }
    void encode(nlohmann::ordered_json& object) override;
    void initFromDecoder(const nlohmann::json& object) override;

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildView(std::function<bool(const QUrl&)> opener);

    BrandingToolView* view_ = nullptr;
};

// Fills the registry's "BrandingToolController" slot.
bool registerBrandingToolController(PanelRegistry& registry);

} // namespace quantelo
