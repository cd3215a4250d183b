#pragma once

// A small panel that frames one symbol information panel on a coloured
// background, shown in a window of its own (the root window's symbol
// information pop-up) or inside a SymbolInfoPopover. Its title names the
// symbol; Escape closes its window. It is always made by code and is not
// saved. Main thread only.

#include "info/symbolinfo/SymbolInfoViewController.h"
#include "workspace/panel/BaseViewController.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace quantelo {

class ColoredView;

class SymbolInfoPopup : public BaseViewController {
public:
    QUANTELO_PROPERTY_HOLDER(SymbolInfoPopup)

    static constexpr const char* kNibName = "SymbolInfoPopup";
    // Makes the embedded panel (from the panel template); a null answer, or
    // one that is no symbol information panel, leaves the pop-up empty.
    using PanelMaker = std::function<std::unique_ptr<BaseViewController>()>;

    SymbolInfoPopup(const PanelContext& context, PanelMaker makePanel, QWidget* parent = nullptr);
    ~SymbolInfoPopup() override;

    // Titles the pop-up with the symbol's full name and shows the symbol for
    // the account in the embedded panel; without a symbol the title stays.
    void show(const std::shared_ptr<const SymbolInfo>& symbol, const std::shared_ptr<const Account>& account);

    QWidget* mainView() const { return mainView_; }
    ColoredView* backgroundView() const { return backgroundView_; }
    SymbolInfoViewController* symbolInfoViewController() const { return symbolInfoViewController_; }

    void updateSymbolSelector(const SymbolID& symbolID) override;

protected:
    void viewDidLoad() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyBackground();

    PanelMaker makePanel_;
    QWidget* mainView_ = nullptr;
    ColoredView* backgroundView_ = nullptr;
    QPointer<SymbolInfoViewController> symbolInfoViewController_;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
