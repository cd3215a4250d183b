#pragma once

// The panel picker: a grid of the panel kinds the main account's rules allow,
// seven tiles of 80 × 66 to a row, each with its kind's icon in white and
// its title, in a fixed order (chart, market depth, watchlist, time and
// sales, aggressor balance, positions, working orders, filled orders, order
// history, assets, SuperDOM, market consensus). A kind whose package is not
// built (its registry slot is empty) is left out. Picking a tile tells the
// delegate the kind's class name; the picker makes nothing and its creator
// closes it. Built fresh for each showing, so it follows the rules of that
// moment. Main thread only.

#include <QFrame>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
struct AccountRules;
class CollectionViewControllerDelegate;
class PanelRegistry;

class CollectionViewController : public QFrame {
public:
    static constexpr int kMaxNumberOfItemsInCloumn = 7;
    static constexpr int kItemWidth = 80;
    static constexpr int kItemHeight = 66;

    // The kinds the account's rules allow that the registry can make (none
    // without an account or a registry).
    CollectionViewController(const PanelRegistry* registry, std::shared_ptr<const Account> mainAccount,
                             QWidget* parent = nullptr);

    // The picker's kinds and whether a rule allows each, in display order.
    static const std::vector<std::string>& pickerClassNames();
    static bool allows(const AccountRules& rules, const std::string& className);
    // The grid's height for n tiles: ceil(n / 7) rows of 66 and 24 more.
    static int heightForItems(std::size_t count);

    // Not owned.
    CollectionViewControllerDelegate* delegate = nullptr;
    // The class names offered, in display order.
    const std::vector<std::string>& classNames() const { return classNames_; }
    // The tile of a kind; none when it is not offered.
    QWidget* tile(const std::string& className) const;
    // The user's pick: tells the delegate.
    void choose(const std::string& className);
    // Shows the picker as a pop-up next to the button (centred under it, or
    // above it near the screen's foot), wholly on the button's screen,
    // without waiting.
    void showUnder(QWidget& button);
    // Runs whenever the pop-up hides (a pick, a click elsewhere, Escape).
    std::function<void()> didHide;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::vector<std::string> classNames_;
    std::vector<QWidget*> tiles_;
};

} // namespace quantelo
