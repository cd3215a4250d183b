/*
 * Checks that ChainResponders turns an ordered list of enabled and disabled control types into a
 * ring of next-view links, asking a delegate panel for the widget of each type. The ring tests set
 * the delegate and allowReload and then call rebuild(), and a changed list takes effect through
 * another rebuild. The result is read from the links on the widgets and from activeControls, which
 * holds the link targets in order, so the first view comes last. The final test covers the reading
 * and writing of controls as JSON.
 */
#include "ControlsTestSupport.h"

#include "controls/buttons/ChainResponders.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/KXTextEdit.h"

#include <QApplication>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// A panel with a text edit for the quantity, buttons for buy and sell, a
// price edit and a plain widget (no link) for the order type.
class ChainPanel : public ChainRespondersDelegate {
public:
    // The edits and buttons are children of root, which deletes them; the map only borrows them.
    ChainPanel() {
        quantity = new KXTextEdit(KXColoringStyle::classic, &root);
        buy = new QLButton(&root);
        sell = new QLButton(&root);
        price = new KXTextEdit(KXColoringStyle::classic, &root);
        views = {{ControlType::quantity, quantity},
                 {ControlType::buy, buy},
                 {ControlType::sell, sell},
                 {ControlType::price, price}};
    }
    // Null tells the chain that this panel has no widget for the type. The lookup uses find()
    // because operator[] would add an empty entry.
    QWidget* viewForControl(ControlType type) override {
        const auto found = views.find(type);
        return found == views.end() ? nullptr : found->second;
    }

    // Must stay above root: members are initialised in the order of declaration, and a QWidget
    // cannot be constructed before the application.
    QApplication& application = test::controlsApplication();
    QWidget root;
    KXTextEdit* quantity;
    QLButton* buy;
    QLButton* sell;
    KXTextEdit* price;
    std::map<ControlType, QWidget*> views;
};

std::vector<QWidget*> chainOrder(const ChainResponders& chain) {
    std::vector<QWidget*> order;
    for (const auto& view : chain.activeControls) {
        order.push_back(view.data());
    }
    return order;
}

TEST(ChainRespondersTest, LinksEnabledViewsInListOrderAndClosesTheRing) {
    ChainPanel panel;
    // tif has no view in this panel: skipped without breaking the ring.
    ChainResponders chain({{true, ControlType::buy},
                           {true, ControlType::tif},
                           {false, ControlType::sell},
                           {true, ControlType::quantity},
                           {true, ControlType::price}});
    chain.delegate = &panel;
    // Plants an old link on the entry that is disabled in the list, so that the rebuild has
    // something to clear.
    panel.sell->setNextView(panel.buy);

    chain.rebuild();
    EXPECT_TRUE(chain.activeControls.empty()) << "nothing before allowReload";
    EXPECT_EQ(panel.buy->nextView(), nullptr);

    chain.allowReload = true;
    chain.rebuild();
    EXPECT_EQ(chain.firstView, panel.buy);
    EXPECT_EQ(panel.buy->nextView(), panel.quantity);
    EXPECT_EQ(panel.quantity->nextView(), panel.price);
    EXPECT_EQ(panel.price->nextView(), panel.buy);
    EXPECT_EQ(panel.sell->nextView(), nullptr) << "a disabled entry loses its link";
    // The links run from buy to quantity to price and back to buy. Each target is appended as its
    // link is made, so buy is appended last, by the link that closes the ring.
    EXPECT_EQ(chainOrder(chain), (std::vector<QWidget*>{panel.quantity, panel.price, panel.buy}));
    // Counts the enabled entries of the list, including tif, which has no view and so does not
    // appear in the ring of three.
    EXPECT_EQ(chain.enabledControls, 4u);
    EXPECT_EQ(chain.index, 0u);

    // A second rebuild starts over and gives the same ring.
    chain.rebuild();
    EXPECT_EQ(chainOrder(chain), (std::vector<QWidget*>{panel.quantity, panel.price, panel.buy}));
}

TEST(ChainRespondersTest, DegenerateLists) {
    ChainPanel panel;

    ChainResponders empty({});
    empty.delegate = &panel;
    empty.allowReload = true;
    empty.rebuild();
    EXPECT_TRUE(empty.activeControls.empty());
    EXPECT_EQ(empty.firstView, nullptr);
    // std::get throws if nextControl() returned a control and not an error, which fails the test
    // as well.
    EXPECT_EQ(std::get<ChainRespondersError>(empty.nextControl()), ChainRespondersError::iteratorIsEmpty);

    // All disabled: links cleared, the earlier first view kept.
    ChainResponders disabled({{true, ControlType::buy}, {true, ControlType::sell}});
    disabled.delegate = &panel;
    disabled.allowReload = true;
    // Rebuilt once with enabled entries, so there is a first view and there are links for the
    // second rebuild to act on.
    disabled.rebuild();
    ASSERT_EQ(disabled.firstView, panel.buy);
    disabled.array = {{false, ControlType::buy}, {false, ControlType::sell}};
    disabled.rebuild();
    EXPECT_TRUE(disabled.activeControls.empty());
    EXPECT_EQ(disabled.firstView, panel.buy);
    EXPECT_EQ(panel.buy->nextView(), nullptr);
    EXPECT_EQ(panel.sell->nextView(), nullptr);

    // One enabled entry links to itself.
    ChainResponders single({{false, ControlType::buy}, {true, ControlType::quantity}});
    single.delegate = &panel;
    single.allowReload = true;
    single.rebuild();
    EXPECT_EQ(panel.quantity->nextView(), panel.quantity);
    EXPECT_EQ(chainOrder(single), std::vector<QWidget*>{panel.quantity});
}

TEST(ChainRespondersTest, AViewWithoutALinkBreaksNoRing) {
    ChainPanel panel;
    // Declared after the panel and so destroyed before it, which removes it from root's children
    // before root deletes those that remain.
    QWidget plain(&panel.root);
    panel.views[ControlType::orderType] = &plain;
    ChainResponders chain(
        {{true, ControlType::buy}, {true, ControlType::orderType}, {true, ControlType::sell}});
    chain.delegate = &panel;
    chain.allowReload = true;
    chain.rebuild();
    // buy links to the plain view; the plain view carries no link, so sell is
    // not appended; sell closes the ring back to buy.
    EXPECT_EQ(panel.buy->nextView(), &plain);
    EXPECT_EQ(panel.sell->nextView(), panel.buy);
    EXPECT_EQ(chainOrder(chain), (std::vector<QWidget*>{&plain, panel.buy}));
}

TEST(ChainRespondersTest, CodedControlsReadStrictly) {
    EXPECT_EQ(controlTypeFromRaw("noType"), ControlType::noType);
    EXPECT_EQ(controlTypeFromRaw("control.stopPrice"), ControlType::stopPrice);
    // An unknown name gives no value at all; it is not mapped to noType, which is a valid type
    // with a name of its own.
    EXPECT_EQ(controlTypeFromRaw("control.unknown"), std::nullopt);

    const Control control{true, ControlType::tif};
    const nlohmann::json coded = control.encode();
    // nlohmann::json sorts object keys by default, so the text is the same whatever order encode()
    // sets them in.
    EXPECT_EQ(coded.dump(), R"({"isEnabled":true,"type":"control.tif"})");
    EXPECT_EQ(Control::decode(coded), control);

    // In order: an unknown type, a missing isEnabled, a missing type, a string in place of the
    // boolean, and an array in place of the object. Each must give no value, not a control with
    // defaults filled in.
    for (const char* bad : {R"({"isEnabled":true,"type":"control.unknown"})", R"({"type":"control.buy"})",
                            R"({"isEnabled":true})", R"({"isEnabled":"yes","type":"control.buy"})", "[]"}) {
        EXPECT_EQ(Control::decode(nlohmann::json::parse(bad)), std::nullopt) << bad;
    }
    const auto list = nlohmann::json::parse(R"([{"isEnabled":true,"type":"control.buy"},
                                                {"isEnabled":false,"type":"bogus"}])");
    EXPECT_EQ(Control::decodeList(list), std::nullopt) << "one bad entry fails the whole list";
}

} // namespace
} // namespace quantelo
