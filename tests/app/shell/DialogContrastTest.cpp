// Every dialog and pop-up of the terminal, and the main toolbar and the alert
// form, grabbed under the light and the dark theme: each text it shows (labels, fields with their text or
// placeholder, buttons, list and tree rows) must stand out from what is drawn behind it. The contrast is
// measured on the grabbed pixels of the text's own rectangle: the background is the rectangle's most frequent
// colour, the ink the pixel that differs from it most, and their WCAG contrast ratio must reach 4.5, the
// ratio for body text. A picture that stands for text (the toolbar's logo)
// reaches 3, the ratio for graphics and large text.

#include "ContrastTestSupport.h"
#include "ShellTestSupport.h"

#include "../lookup/accounts/AccountTestWorld.h"
#include "../lookup/tree/TreeTestSymbols.h"
#include "../messages/AlortTestSupport.h"

#include "cache/DataCache.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/CustomMenuItem.h"
#include "controls/views/EmptyContentView.h"
#include "controls/views/InfoPopoverViewController.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/AboutViewController.h"
#include "login/ChangePasswordViewController.h"
#include "login/ConnectionSettingSelector.h"
#include "login/ConnectionsViewController.h"
#include "login/PasswordRecoveryViewController.h"
#include "login/TradingPasswordViewController.h"
#include "lookup/LookupPropertyEditors.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/accounts/AccountLookupViewController.h"
#include "lookup/suggest/IntellisensePanel.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "messages/LogonMessage.h"
#include "messages/alerts/AlortEntryViewController.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "properties/editors/PropertyTabPageMaker.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "shell/toolbar/ToolBarViewController.h"
#include "support/ConnectedTradingContext.h"
#include "support/ManualMainQueue.h"
#include "support/PaintedColours.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/ThemeNotification.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/NotLiveBanner.h"
#include "trading/TradingPropertyEditors.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr double kBodyTextRatio = 4.5;
constexpr double kGraphicRatio = 3.0;

// A text the window shows and the rectangle (in the window's picture) it is drawn in.
struct ShownText {
    QString what;
    QRect area;
};

QString describe(const QWidget& widget, const QString& text) {
    const QString name = widget.objectName().isEmpty() ? QString() : QLatin1Char('#') + widget.objectName();
    return QLatin1String(widget.metaObject()->className()) + name + QStringLiteral(" \"") + text +
           QLatin1Char('"');
}

bool shown(const QWidget& widget, const QWidget& window) {
    return widget.isVisibleTo(&window) && widget.isEnabled() && widget.width() > 4 && widget.height() > 4;
}

void collectItemRows(const QAbstractItemView& view, const QModelIndex& parent, const QWidget& window,
                     std::vector<ShownText>& texts) {
    const QAbstractItemModel* model = view.model();
    const QRect viewport = view.viewport()->rect();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            const QString text = index.data(Qt::DisplayRole).toString().trimmed();
            const QRect rect = view.visualRect(index).intersected(viewport);
            if (!text.isEmpty() && rect.height() > 4) {
                const QPoint at = view.viewport()->mapTo(&window, rect.topLeft());
                texts.push_back({describe(view, text), QRect(at, rect.size()).adjusted(1, 1, -1, -1)});
            }
        }
        if (const QModelIndex first = model->index(row, 0, parent); model->hasChildren(first)) {
            collectItemRows(view, first, window, texts);
        }
    }
}

// The texts of every enabled, visible child of the window (and of the window).
std::vector<ShownText> shownTexts(QWidget& window) {
    std::vector<ShownText> texts;
    const auto add = [&](const QWidget& widget, const QString& text, QRect local) {
        if (!text.trimmed().isEmpty() && local.width() > 2 && local.height() > 2) {
            texts.push_back(
                {describe(widget, text), QRect(widget.mapTo(&window, local.topLeft()), local.size())});
        }
    };
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        if (!shown(*widget, window)) {
            continue;
        }
        if (const auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->pixmap().isNull()) {
                add(*label, label->text(), label->contentsRect());
            }
        } else if (const auto* field = qobject_cast<QLineEdit*>(widget)) {
            const QString text = field->text().isEmpty() ? field->placeholderText() : field->displayText();
            add(*field, text, field->rect().adjusted(4, 4, -4, -4));
        } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = box->isEditable();
            add(*box, box->currentText(),
                box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                             box));
        } else if (qobject_cast<QCheckBox*>(widget) != nullptr ||
                   qobject_cast<QRadioButton*>(widget) != nullptr) {
            auto* button = static_cast<QAbstractButton*>(widget);
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QStyle::SubElement element = qobject_cast<QCheckBox*>(widget) != nullptr
                                                   ? QStyle::SE_CheckBoxContents
                                                   : QStyle::SE_RadioButtonContents;
            add(*button, button->text(), button->style()->subElementRect(element, &option, button));
        } else if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
            add(*button, button->text(), button->rect().adjusted(3, 3, -3, -3));
        } else if (const auto* browser = qobject_cast<QTextEdit*>(widget)) {
            add(*browser->viewport(), browser->toPlainText(), browser->viewport()->rect());
        } else if (const auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            collectItemRows(*view, view->rootIndex(), window, texts);
        }
    }
    return texts;
}

// Shows the window at its size and lets it lay out and paint.
void showAndSettle(QWidget& window, QSize size = {}) {
    if (size.isValid()) {
        window.resize(size);
    }
    window.show();
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
}

// One dialog or pop-up as the user meets it: made, filled and shown; the
// widget to grab, and whatever it needs kept alive while it is.
struct Shown {
    std::shared_ptr<void> keep;
    QWidget* window = nullptr;
};

struct DialogCase {
    const char* name;
    // How many texts at least the window shows: a window that shows none
    // would pass for the wrong reason.
    std::size_t texts;
    std::function<Shown()> make;
};

std::shared_ptr<DataCache> lookupCache() {
    auto cache = std::make_shared<DataCache>();
    cache->user.set(std::make_shared<UserMessage>());
    cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
    int next = 0;
    for (const auto& [name, exchange] : {std::pair{"EUR/USD", "SIM"}, {"GBP/USD", "SIM"}, {"ESZ6", "CME"}}) {
        ++next;
        auto instrument = std::make_shared<Instrument>(*test::treeInstrument(
            next, next < 3 ? KXInstrumentType::forex : KXInstrumentType::futures, name));
        instrument->tradingEx = exchange;
        const auto symbol = test::treeSymbol(instrument, SymbolID(7, next, false, next), name);
        cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        cache->availableExchanges.modify([&, exchange = exchange](auto& all) { all.insert(exchange); });
        cache->availableInstrumentTypes.modify([&](auto& all) { all.insert(instrument->type); });
    }
    for (const test::AccountSpec& spec :
         std::vector<test::AccountSpec>{{1, "DEMO-1001", 10, 1}, {2, "DEMO-1002", 10, 1, "EUR"}}) {
        cache->accountsDictionary.setValue(test::makeAccount(spec), spec.id);
    }
    cache->userGroupDictionary.setValue(test::makeGroup(10, "Demo"), 10);
    return cache;
}

template <typename T>
Shown keepShown(std::shared_ptr<T> window, std::shared_ptr<void> more = {}) {
    Shown result;
    result.window = window.get();
    result.keep = std::make_shared<std::pair<std::shared_ptr<T>, std::shared_ptr<void>>>(std::move(window),
                                                                                         std::move(more));
    return result;
}

// The symbol lookup over the cache's instruments, its second level open and
// `search` typed into its search field.
Shown symbolLookup(InstrumentLookupType type, const QString& search) {
    auto cache = lookupCache();
    InstrumentLookupServices services;
    services.dataCache = cache;
    auto lookup = std::make_shared<InstrumentLookupViewController>(services, type);
    lookup->expandSecondLevel();
    showAndSettle(*lookup, {420, 480});
    if (!search.isEmpty()) {
        for (QLineEdit* field : lookup->findChildren<QLineEdit*>()) {
            if (field->isVisible()) {
                field->setText(search);
            }
        }
        QApplication::processEvents();
    }
    return keepShown(lookup, cache);
}

// The pictures that stand for text in a shown window: the toolbar's logo.
std::vector<ShownText> picturesOfText(QWidget& window) {
    std::vector<ShownText> marks;
    // The logo's word, right of its square mark (the square holds a light
    // letter in either theme).
    auto* logo = window.findChild<QLabel*>(QStringLiteral("toolbarLogo"));
    if (logo != nullptr && !logo->pixmap().isNull()) {
        const QSize picture = logo->pixmap().deviceIndependentSize().toSize();
        const QRect label = test::areaInWindow(*logo, window, 0);
        const int top = label.top() + (label.height() - picture.height()) / 2;
        marks.push_back({QStringLiteral("toolbar logo's word"),
                         QRect(label.left() + picture.height() + 2, top,
                               picture.width() - picture.height() - 2, picture.height())});
    }
    return marks;
}

// Coloured text (a price that rose, a state) reads at 3:1; other text at 4.5:1.
double requiredRatio(QRgb ink) {
    return QColor(ink).hsvSaturationF() > 0.35F ? kGraphicRatio : kBodyTextRatio;
}

// A message box of each style, with a title, a message and a second
// message line, its icon and buttons as its show sets them.
std::vector<DialogCase> messageBoxOfEachStyle() {
    struct Style {
        const char* name;
        AlertStyle style;
    };
    std::vector<DialogCase> cases;
    for (const Style& style :
         {Style{"MessageBox-textField", AlertStyle::textFieldStyle},
          Style{"MessageBox-securityField", AlertStyle::securityFieldStyle},
          Style{"MessageBox-warning", AlertStyle::warningStyle},
          Style{"MessageBox-confirmation", AlertStyle::confirmationStyle},
          Style{"MessageBox-alert", AlertStyle::alertStyle},
          Style{"MessageBox-error", AlertStyle::errorStyle}, Style{"MessageBox-info", AlertStyle::infoStyle},
          Style{"MessageBox-custom", AlertStyle::customStyle},
          Style{"MessageBox-alortOk", AlertStyle::alortOk}}) {
        cases.push_back({style.name, 3, [style = style.style] {
                             auto alert = std::make_shared<Alert>(style, nullptr);
                             alert->setTitle(QStringLiteral("Order not placed"));
                             alert->setMessage(QStringLiteral("The order of 0.01 EUR/USD was refused."));
                             alert->setSecondMessage(QStringLiteral("Not enough margin on the account."));
                             alert->configureButtons({}, {}, {});
                             showAndSettle(*alert);
                             return keepShown(alert);
                         }});
    }
    return cases;
}

// A message box's icon: its mark (the glyph: a bell, a question mark) reads
// 3:1 on the disc or shape it sits on, and that shape, by its fill or its
// outline, 3:1 on the box. Read off the picture: the box's colour on the
// icon's edge, the shape's fill the colour the icon shows most, its outline
// the colour of its outer part that stands out most from the box, the mark
// the colour of its middle that stands out most from the fill; each a
// colour of a good part of the icon, not a smoothed edge.
void expectMarkOnItsGround(const QImage& picture, const Alert& alert, const QWidget& window) {
    const QLabel* icon = alert.icon;
    if (icon == nullptr || !icon->isVisibleTo(&window) || icon->pixmap().isNull()) {
        return;
    }
    const QRect area = QRect(icon->mapTo(&window, QPoint(0, 0)), icon->size()).intersected(picture.rect());
    const auto most = [](const std::map<QRgb, int>& counts) {
        return std::max_element(counts.begin(), counts.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    };
    std::map<QRgb, int> edge;
    for (int x = area.left(); x <= area.right(); ++x) {
        ++edge[picture.pixel(x, area.top()) | 0xff000000u];
        ++edge[picture.pixel(x, area.bottom()) | 0xff000000u];
    }
    const QRgb box = most(edge);
    const QRect middle(area.center() - QPoint(area.width() / 4, area.height() / 4),
                       QSize(area.width() / 2, area.height() / 2));
    std::map<QRgb, int> all;
    std::map<QRgb, int> outer;
    std::map<QRgb, int> inner;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb rgb = picture.pixel(x, y) | 0xff000000u;
            if (rgb == box) {
                continue;
            }
            ++all[rgb];
            ++(middle.contains(x, y) ? inner : outer)[rgb];
        }
    }
    ASSERT_FALSE(all.empty()) << "the icon is drawn";
    const int enough = std::max(2, area.width() * area.height() / 50);
    const QRgb fill = most(all);
    const auto standsOutMost = [&](const std::map<QRgb, int>& counts, QRgb from, QRgb start) {
        QRgb found = start;
        for (const auto& [rgb, count] : counts) {
            if (all[rgb] >= enough && test::contrastRatio(rgb, from) > test::contrastRatio(found, from)) {
                found = rgb;
            }
        }
        return found;
    };
    const QRgb outline = standsOutMost(outer, box, fill);
    const QRgb mark = standsOutMost(inner, fill, fill);
    EXPECT_GE(test::contrastRatio(outline, box), kGraphicRatio)
        << "the icon " << QColor(outline).name().toStdString() << " on the box "
        << QColor(box).name().toStdString();
    EXPECT_GE(test::contrastRatio(mark, fill), kGraphicRatio)
        << "the mark " << QColor(mark).name().toStdString() << " on the icon "
        << QColor(fill).name().toStdString();
}

const std::vector<DialogCase>& dialogCases() {
    static const std::vector<DialogCase> cases = [] {
        std::vector<DialogCase> cases = {
            {"SymbolLookup", 6, [] { return symbolLookup(InstrumentLookupType::singleSelect, QString()); }},
            {"SymbolLookupSearchText", 3,
             [] { return symbolLookup(InstrumentLookupType::multiSelect, "eur"); }},
            {"AccountLookup", 3,
             [] {
                 auto cache = lookupCache();
                 auto lookup = std::make_shared<AccountLookupViewController>([cache] { return cache; });
                 lookup->type = AccountLookupType::singleSelect;
                 lookup->load();
                 showAndSettle(*lookup, {360, 420});
                 return keepShown(lookup, cache);
             }},
            {"SymbolSearchPopUp", 2,
             [] {
                 auto cache = lookupCache();
                 auto services = std::make_shared<InstrumentSelectorServices>();
                 services->dataCache = [cache] { return cache; };
                 auto host = std::make_shared<QWidget>();
                 host->setGeometry(100, 100, 420, 80);
                 auto* view = new SelectInstrumentView(*services, host.get());
                 view->setGeometry(10, 10, 260, 24);
                 showAndSettle(*host);
                 host->activateWindow();
                 view->textEdit->setFocus(Qt::OtherFocusReason);
                 view->textEdit->setText(QStringLiteral("usd"));
                 view->search(QStringLiteral("usd"));
                 QApplication::processEvents();
                 Shown result;
                 result.window = view->intellisencePanel.get();
                 result.keep = std::make_shared<
                     std::tuple<std::shared_ptr<QWidget>, std::shared_ptr<void>, std::shared_ptr<void>>>(
                     host, cache, services);
                 return result;
             }},
            {"ChangePassword", 4,
             [] {
                 auto dialog = std::make_shared<ChangePasswordViewController>(PanelContext{}, true);
                 dialog->userID = 17;
                 dialog->showReason(QString::fromStdString(localized("changePassword.expired")));
                 showAndSettle(*dialog);
                 dialog->currentPasswordField->setText(QStringLiteral("expired"));
                 dialog->newPasswordField->setText(QStringLiteral("renewed-1"));
                 QApplication::processEvents();
                 return keepShown(dialog);
             }},
            {"ConnectionsEditor", 3,
             [] {
                 installConnectionSelectorEditor();
                 auto folder =
                     std::make_shared<std::filesystem::path>(test::makeTempDir("contrast-connections"));
                 auto defaults = std::make_shared<UserDefaults>((*folder / "defaults.json").string());
                 KXBrandingSettings::Sources sources;
                 sources.defaults = defaults.get();
                 auto branding = std::make_shared<KXBrandingSettings>(sources);
                 ServerSetting mine("m", "My server", "trade.example:443", true, "", "trade.example:443",
                                    true, std::nullopt);
                 branding->serverSettings = {mine};
                 ConnectionsServices services;
                 services.branding = branding.get();
                 services.defaults = defaults.get();
                 auto editor = std::make_shared<ConnectionsViewController>(std::move(services));
                 showAndSettle(*editor, {300, 470});
                 auto held = std::shared_ptr<void>(new int(0), [folder, defaults, branding](int* unused) {
                     delete unused;
                     std::error_code ec;
                     std::filesystem::remove_all(*folder, ec);
                 });
                 return keepShown(editor, held);
             }},
            {"PasswordRecovery", 3,
             [] {
                 PasswordRecoveryServices services;
                 services.activeLogin = [] { return std::optional<std::string>("demo"); };
                 auto recovery = std::make_shared<PasswordRecoveryViewController>(std::move(services));
                 showAndSettle(*recovery);
                 recovery->emailTextField->setText(QStringLiteral("demo@example.com"));
                 QApplication::processEvents();
                 return keepShown(recovery);
             }},
            {"TradingUnlock", 2,
             [] {
                 auto center = std::make_shared<NotificationCenter>();
                 auto unlock =
                     std::make_shared<TradingPasswordViewController>(PanelContext::Connection{}, center);
                 showAndSettle(*unlock);
                 return keepShown(unlock, center);
             }},
            {"WatchlistListsMenu", 2,
             [] {
                 auto menu = std::make_shared<QMenu>();
                 for (const char* title : {"Main list", "panel.watchlist.menu.Add new.."}) {
                     auto* action = new QWidgetAction(menu.get());
                     action->setDefaultWidget(new CustomMenuItem(QString::fromStdString(localized(title))));
                     menu->addAction(action);
                 }
                 menu->popup(QPoint(200, 200));
                 showAndSettle(*menu);
                 return keepShown(menu);
             }},
            {"ChartLoadingCover", 1,
             [] {
                 auto cover = std::make_shared<EmptyContentView>();
                 cover->emptyLabel()->setText(QString::fromStdString(localized("chart.loadingData")));
                 showAndSettle(*cover, {400, 240});
                 return keepShown(cover);
             }},
            {"MessageBox", 4,
             [] {
                 auto alert = std::make_shared<Alert>(AlertStyle::confirmationStyle, nullptr);
                 alert->setTitle(QStringLiteral("Close the position?"));
                 alert->setMessage(QStringLiteral("The position of EUR/USD is closed at the market price."));
                 // Its icon and its Yes and No, as its show sets them.
                 alert->configureButtons({}, {}, {});
                 showAndSettle(*alert);
                 return keepShown(alert);
             }},
            {"QuitSaveBox", 3,
             [] {
                 // The quit's box when the disk refused the layout.
                 auto alert = std::make_shared<Alert>(AlertStyle::warningStyle, nullptr);
                 alert->setMessage(QString::fromStdString(localizedFormat(
                     "files.LayoutNotSaved", {"/home/trader/Quantelo/Workspace.new: File too large"})));
                 alert->yesButtonTitle = QString::fromStdString(localized("files.LayoutNotSaved.tryAgain"));
                 alert->noButtonTitle = QString::fromStdString(localized("files.LayoutNotSaved.quit"));
                 // Its icon and its buttons' titles, as its show sets them.
                 alert->configureButtons({}, {}, {});
                 showAndSettle(*alert);
                 return keepShown(alert);
             }},
            {"InformationBox", 2,
             [] {
                 // A notice that tells and asks nothing: a file the disk refused.
                 auto alert = std::make_shared<Alert>(AlertStyle::infoStyle, nullptr);
                 alert->setMessage(QString::fromStdString(localizedFormat(
                     "files.NotSaved",
                     {"/home/trader/Quantelo/GeneralProperties/Settings.json", "No space left on device"})));
                 alert->configureButtons({}, {}, {});
                 showAndSettle(*alert);
                 return keepShown(alert);
             }},
            {"NotLiveBanner", 1,
             [] {
                 // A trading panel's banner once the session has ended.
                 auto center = std::make_shared<NotificationCenter>();
                 auto host = std::shared_ptr<QWidget>(new QWidget, [center](QWidget* made) { delete made; });
                 auto* layout = new QVBoxLayout(host.get());
                 layout->setContentsMargins(0, 0, 0, 0);
                 layout->addWidget(new NotLiveBanner(center, host.get(), NotLiveReason::ended));
                 layout->addStretch();
                 showAndSettle(*host, {420, 120});
                 return keepShown(host);
             }},
            {"RefusalPopover", 1,
             [] {
                 // A press that cannot act in a trading table (a position's
                 // close after the session's end) says why in a popover beside
                 // the press.
                 auto host = std::make_shared<QWidget>();
                 showAndSettle(*host, {420, 160});
                 std::shared_ptr<InfoPopoverViewController> popover(InfoPopoverViewController::showPopover(
                     *host, QRect(QPoint(200, 40), QSize(1, 1)),
                     QString::fromStdString(NotLiveBanner::noOrderText()), PopoverEdge::maxY));
                 if (popover == nullptr) {
                     return Shown{};
                 }
                 showAndSettle(*popover);
                 return keepShown(popover, host);
             }},
            {"About", 2,
             [] {
                 auto about = std::make_shared<AboutViewController>(
                     AboutInfo{QStringLiteral("2.4"), QStringLiteral("118"), QStringLiteral("Mar 7 2026"),
                               QUrl(QStringLiteral("https://quantelo.example/privacy")), QString()});
                 showAndSettle(*about, {360, 220});
                 return keepShown(about);
             }},
            {"MainToolbar", 4,
             [] {
                 // The toolbar reads the context it is handed for its whole life,
                 // as the root window's context lives as long as the toolbar.
                 auto context = std::make_shared<PanelContext>();
                 auto host = std::shared_ptr<QWidget>(new QWidget, [context](QWidget* made) { delete made; });
                 auto* layout = new QVBoxLayout(host.get());
                 layout->setContentsMargins(0, 0, 0, 0);
                 layout->addWidget(new ToolBarViewController(*context, {}, host.get()));
                 showAndSettle(*host, {1200, 52});
                 return keepShown(host);
             }},
            {"AlertForm", 8,
             [] {
                 installTradingPropertyEditors();
                 installLookupPropertyEditors();
                 installPropertyTabPageMaker(makeWorkspacePropertyTabPage);
                 // The form builds its rows on the main queue.
                 auto queue = std::make_shared<test::ScopedManualMainQueue>();
                 auto alorts = std::make_shared<test::AlortWorld>();
                 alorts->world.symbolEnvironment->setTrading(
                     std::make_shared<test::ConnectedTradingContext>());
                 auto window = std::make_shared<QDialog>();
                 auto* layout = new QVBoxLayout(window.get());
                 layout->addWidget(
                     new AlortEntryViewController(alorts->context(), alorts->newAlort(),
                                                  AlortEntryViewController::AlortControllerType::create));
                 showAndSettle(*window, {420, 560});
                 (*queue)->drain();
                 showAndSettle(*window);
                 return keepShown(window,
                                  std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<void>>>(
                                      alorts, queue));
             }},
        };
        for (DialogCase& box : messageBoxOfEachStyle()) {
            cases.push_back(std::move(box));
        }
        return cases;
    }();
    return cases;
}

class DialogContrastTest : public ::testing::TestWithParam<ColorTheme> {
protected:
    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        const ColorTheme theme = GetParam();
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
    }
    void TearDown() override {
        installColorThemeReader([] { return ColorTheme::dark; });
        ColorManager::applyTheme(ColorTheme::dark);
    }
};

// Grabs every dialog and checks each of its texts; with `openedIn` the
// dialogs open under that theme first and the theme of the test is then
// applied live, as the settings' theme switch does.
void checkEveryDialog(ColorTheme theme, std::optional<ColorTheme> openedIn) {
    const std::string name =
        std::string(theme == ColorTheme::dark ? "dark" : "light") + (openedIn ? "-live" : "");
    for (const DialogCase& dialog : dialogCases()) {
        SCOPED_TRACE(dialog.name);
        if (openedIn) {
            installColorThemeReader([openedIn] { return *openedIn; });
            ColorManager::applyTheme(*openedIn);
        }
        const Shown shown = dialog.make();
        ASSERT_NE(shown.window, nullptr);
        ASSERT_TRUE(shown.window->isVisible());
        if (openedIn) {
            installColorThemeReader([theme] { return theme; });
            ColorManager::applyTheme(theme);
            announceColorThemeChange();
            for (int i = 0; i < 3; ++i) {
                QApplication::processEvents();
            }
        }
        const QImage picture = shown.window->grab().toImage();
        picture.save(QString::fromStdString(
            (test::artefactFolder("shell") / ("contrast-" + name + "-" + dialog.name + ".png")).string()));
        const std::vector<ShownText> texts = shownTexts(*shown.window);
        EXPECT_GE(texts.size(), dialog.texts);
        for (const ShownText& text : texts) {
            const test::PaintedColours painted = test::paintedColours(picture, text.area);
            EXPECT_GE(painted.ratio(), requiredRatio(painted.text))
                << text.what.toStdString() << " ink " << QColor(painted.text).name().toStdString() << " on "
                << QColor(painted.background).name().toStdString();
        }
        // Every text the window draws, its own painted ones included (a
        // table's header, a price strip).
        for (const std::string& line : test::unreadableTexts(*shown.window, picture)) {
            ADD_FAILURE() << line;
        }
        if (openedIn) {
            // What the switch gives is what the theme gives: the dialog looks
            // as one opened under the theme (a text caret or a focus ring
            // aside, and the window's outer edge, where a list's frame is
            // drawn by the style).
            const Shown fresh = dialog.make();
            const QImage expected = fresh.window->grab().toImage();
            ASSERT_EQ(expected.size(), picture.size());
            int differing = 0;
            for (int y = 2; y < picture.height() - 2; ++y) {
                for (int x = 2; x < picture.width() - 2; ++x) {
                    const QRgb a = picture.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                           std::abs(qBlue(a) - qBlue(b))}) > 8
                                     ? 1
                                     : 0;
                }
            }
            EXPECT_LE(differing, picture.width() * picture.height() / 200)
                << differing << " pixels differ from the dialog opened under the theme";
            if (differing > 0) {
                expected.save(QString::fromStdString(
                    (test::artefactFolder("shell") / ("contrast-" + name + "-" + dialog.name + "-fresh.png"))
                        .string()));
            }
        }
        for (const Alert* alert : shown.window->findChildren<const Alert*>()) {
            expectMarkOnItsGround(picture, *alert, *shown.window);
        }
        if (const auto* alert = qobject_cast<const Alert*>(shown.window)) {
            expectMarkOnItsGround(picture, *alert, *shown.window);
        }
        {
            for (const ShownText& mark : picturesOfText(*shown.window)) {
                const test::PaintedColours painted = test::paintedColours(picture, mark.area);
                EXPECT_GE(painted.ratio(), kGraphicRatio)
                    << mark.what.toStdString() << " ink " << QColor(painted.text).name().toStdString()
                    << " on " << QColor(painted.background).name().toStdString();
            }
        }
    }
}

TEST_P(DialogContrastTest, EveryTextOfEveryDialogStandsOutFromItsBackground) {
    checkEveryDialog(GetParam(), std::nullopt);
}

TEST_P(DialogContrastTest, OpenDialogsFollowALiveSwitchToTheTheme) {
    checkEveryDialog(GetParam(), GetParam() == ColorTheme::dark ? ColorTheme::light : ColorTheme::dark);
}

// The tip a press on a button that cannot act shows (a trading panel's
// button after the session's end says why there). Qt closes the tip at the
// next event that is not its own, so it is grabbed and read at the press,
// before the event loop runs again: under the theme, and pressed after a
// live switch to it from the other one.
TEST_P(DialogContrastTest, ARefusalsTipStandsOutUnderTheThemeAndAfterALiveSwitch) {
    const ColorTheme theme = GetParam();
    const ColorTheme other = theme == ColorTheme::dark ? ColorTheme::light : ColorTheme::dark;
    for (const std::optional<ColorTheme> openedIn : {std::optional<ColorTheme>(), std::optional(other)}) {
        SCOPED_TRACE(openedIn ? "after a live switch" : "under the theme");
        if (openedIn) {
            installColorThemeReader([openedIn] { return *openedIn; });
            ColorManager::applyTheme(*openedIn);
        }
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* button = new QLButton(&host);
        button->setText(QStringLiteral("Buy"));
        button->setCannotActReason(QString::fromStdString(NotLiveBanner::noOrderText()));
        layout->addWidget(button);
        layout->addStretch();
        showAndSettle(host, {320, 120});
        if (openedIn) {
            installColorThemeReader([theme] { return theme; });
            ColorManager::applyTheme(theme);
            announceColorThemeChange();
            for (int i = 0; i < 3; ++i) {
                QApplication::processEvents();
            }
        }
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QToolTip::isVisible());
        ASSERT_EQ(QToolTip::text().toStdString(), NotLiveBanner::noOrderText());
        QWidget* tip = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->inherits("QLabel") && widget->windowType() == Qt::ToolTip) {
                tip = widget;
            }
        }
        ASSERT_NE(tip, nullptr);
        const QImage picture = tip->grab().toImage();
        picture.save(
            QString::fromStdString((test::artefactFolder("shell") /
                                    ("contrast-" + std::string(theme == ColorTheme::dark ? "dark" : "light") +
                                     (openedIn ? "-live" : "") + "-RefusalTip.png"))
                                       .string()));
        EXPECT_FALSE(test::drawnTexts(*tip).empty()) << "the tip draws its reason";
        for (const std::string& line : test::unreadableTexts(*tip, picture)) {
            ADD_FAILURE() << line;
        }
        QToolTip::hideText();
        QApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, DialogContrastTest, ::testing::Values(ColorTheme::light, ColorTheme::dark),
                         [](const auto& info) { return info.param == ColorTheme::dark ? "Dark" : "Light"; });

} // namespace
} // namespace quantelo
