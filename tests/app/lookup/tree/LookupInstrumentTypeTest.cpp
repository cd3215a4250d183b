/*
 * Checks how library instrument types fold into the lookup's own entries, and how a tree cell
 * reacts to its box and to the theme. Entries are shared objects handed out as pointers or
 * references, so some checks compare addresses and others compare values. The cell tests fill an
 * InstrumentCellView's members by hand and call its handler directly. The theme test installs its
 * own colour theme reader and clears it at the end, so that later tests do not inherit its theme.
 */
#include "lookup/tree/LookupInstrumentType.h"
#include "lookup/tree/FilteredObject.h"
#include "lookup/tree/InstrumentCellView.h"
#include "platform/NotificationCenter.h"
#include "support/TestApplication.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace quantelo {
namespace {

using E = ELookupInstrumetnType;
using K = KXInstrumentType;

TEST(LookupInstrumentTypeTest, LibraryTypesFoldIntoEntriesAndBack) {
    test::testApplication();
    // CFD equities and futures: one entry, and back to both.
    const auto cfds = LookupInstrumentType::forInstrumentTypes({K::cfdEquities, K::cfdFutures});
    ASSERT_EQ(cfds.size(), 1u);
    EXPECT_EQ(cfds[0]->lookupInstrumentType, E::cfds);
    // The list comes back in the entry's own order, futures before equities, although the call
    // above named equities first.
    EXPECT_EQ(instrumentTypes(E::cfds), (std::vector<K>{K::cfdFutures, K::cfdEquities}));
    // No entry: the picker never shows them.
    for (const std::optional<K> none : {std::optional<K>(K::portfolio), std::optional<K>(K::general),
                                        std::optional<K>(K::unknown), std::optional<K>()}) {
        EXPECT_EQ(LookupInstrumentType::forInstrumentType(none), nullptr);
    }
    EXPECT_TRUE(LookupInstrumentType::forInstrumentTypes({K::portfolio, K::general, K::unknown}).empty());

    // Every case maps back to library types that map to it again.
    for (std::size_t i = 0; i < 14; ++i) {
        const auto type = static_cast<E>(i);
        EXPECT_EQ(lookupInstrumentTypeFromRawValue(rawValue(type)), type);
        for (const K library : instrumentTypes(type)) {
            // A library type without an entry would give a null pointer here, so each type listed
            // for an entry must fold back to an entry. Cfds, for example, lists two library types
            // and both must lead to cfds again.
            EXPECT_EQ(LookupInstrumentType::forInstrumentType(library)->lookupInstrumentType, type)
                << rawValue(type);
        }
    }
    // The stored choice keys are the raw values as spelt.
    EXPECT_EQ(rawValue(E::indicies), "indicies");
    // The usual spelling must not parse: the lookup goes by the exact raw string, so respelling
    // the value would make choices saved under the old key unreadable.
    EXPECT_FALSE(lookupInstrumentTypeFromRawValue("indices").has_value());
    EXPECT_EQ(LookupInstrumentType::forCase(E::forex).nameKey, "panel.SymbolLookupDropDownForm.Forex");
    EXPECT_EQ(LookupInstrumentType::forCase(E::forex).shortNameKey,
              "panel.SymbolLookupDropDownForm.short.forex");
    EXPECT_EQ(LookupInstrumentType::forCase(E::bond).selectorObject.key, "bond");
    EXPECT_TRUE(LookupInstrumentType::forCase(E::bond).selectorObject.selected);
}

TEST(LookupInstrumentTypeTest, SpotShownAsFuturesRequestsSpot) {
    test::testApplication();
    const LookupInstrumentType* plain = LookupInstrumentType::forInstrumentType(K::spot, false);
    const LookupInstrumentType* asFutures = LookupInstrumentType::forInstrumentType(K::spot, true);
    const LookupInstrumentType& futures = LookupInstrumentType::forCase(E::futures);
    ASSERT_NE(asFutures, nullptr);
    EXPECT_EQ(asFutures->nameKey, futures.nameKey);
    EXPECT_EQ(asFutures->shortNameKey, futures.shortNameKey);
    EXPECT_EQ(asFutures->color, futures.color);
    EXPECT_EQ(asFutures->lookupInstrumentType, E::spot);
    EXPECT_EQ(instrumentTypes(asFutures->lookupInstrumentType), std::vector<K>{K::spot});
    // Equal to the spot entry, so it stands in its place.
    EXPECT_EQ(*asFutures, *plain);
    // Equal entries must hash alike, or an unordered container could hold the plain and the
    // futures-styled spot entry side by side.
    EXPECT_EQ(std::hash<LookupInstrumentType>()(*asFutures), std::hash<LookupInstrumentType>()(*plain));
    EXPECT_FALSE(*asFutures == futures);
    const auto entries = LookupInstrumentType::forInstrumentTypes({K::spot, K::futures}, true);
    ASSERT_EQ(entries.size(), 2u);
    // Futures comes first although spot was asked for first, and it is the very object that
    // forCase returns, as the address comparison shows. The styled spot entry after it is shared
    // too: a second call gives the same address.
    EXPECT_EQ(entries[0], &futures);
    EXPECT_EQ(entries[1], asFutures);
}

struct Leaf : FilteredObject {
    void setChecked(bool checked) override { states.push_back(checked); }
    std::vector<bool> states;
};

TEST(InstrumentCellViewTest, TheBoxPostsAlsoWhenItsNodeIsGone) {
    test::testApplication();
    int posts = 0;
    const auto center = std::make_shared<NotificationCenter>();
    ObserverRegistration observer = observe(center, InstrumentCellView::checkBoxEventNotification,
                                            [&posts](const Notification&) { ++posts; });
    InstrumentCellView cell;
    cell.notifications = center;
    cell.checkBox = new QCheckBox(&cell);
    auto node = std::make_unique<Leaf>();
    // The cell gets a weak handle, so the test's unique_ptr stays the sole owner and node.reset()
    // below really ends the node.
    cell.filteredObject = node->weakHandle();
    cell.checkBox->setChecked(true);
    // setChecked alone posts nothing; the handler is called by hand in place of a click. Two calls
    // give two posts and the states true, false.
    cell.actionCheckBoxCellView(cell.checkBox);
    cell.checkBox->setChecked(false);
    cell.actionCheckBoxCellView(cell.checkBox);
    EXPECT_EQ(node->states, (std::vector<bool>{true, false}));
    EXPECT_EQ(posts, 2);
    node.reset();
    cell.actionCheckBoxCellView(cell.checkBox);
    EXPECT_EQ(posts, 3);
    QPushButton notABox;
    // A sender that is no check box is passed over, so the count stays at 3.
    cell.actionCheckBoxCellView(&notABox);
    EXPECT_EQ(posts, 3);
}

TEST(InstrumentCellViewTest, TheIconFollowsTheThemeWhateverTheSelection) {
    test::testApplication();
    QImage light(4, 4, QImage::Format_ARGB32);
    light.fill(Qt::white);
    QImage dark(4, 4, QImage::Format_ARGB32);
    dark.fill(Qt::black);
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        installColorThemeReader([theme] { return theme; });
        for (const auto style :
             {KXTableCellView::BackgroundStyle::normal, KXTableCellView::BackgroundStyle::emphasized}) {
            InstrumentCellView cell;
            cell.image = light;
            cell.selectedImage = dark;
            cell.imageView = new QLabel(&cell);
            cell.setBackgroundStyle(style);
            EXPECT_EQ(cell.imageView->pixmap().toImage().pixel(0, 0),
                      (theme == ColorTheme::dark ? dark : light).pixel(0, 0));
        }
    }
    installColorThemeReader({});
}

} // namespace
} // namespace quantelo
