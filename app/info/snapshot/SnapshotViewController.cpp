/*
 * Builds the labels and buttons of a snapshot window, fills them from one stored quote and asks
 * the snapshot store for a newer one. The constructor makes the views, viewDidLoad names them and
 * registers the observers, and showing the panel sets colours and texts, in that order. Drawing of
 * values goes through showSnapshot, whether the cause is the first show, a changed limit, a switch
 * of theme or an answer. It keeps what it draws in snapshotInfo, from which the next request takes
 * its instrument. Two tables tie the label members to their texts, kinds and identifiers, so that
 * building, drawing and naming loop over the same lists.
 */
#include "info/snapshot/SnapshotViewController.h"

#include "cache/StoreNotification.h"
#include "controls/buttons/ButtonToolTip.h"
#include "controls/buttons/QLButton.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "platform/WindowPlacement.h"
#include "services/PanelValidator.h"
#include "settings/Settings.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "workspace/panel/LinkControl.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace quantelo {

namespace {

QString localizedText(const char* key) { return QString::fromStdString(localized(key)); }

// The value label of each case and its accessibility identifier, in the
// order of the cases.
struct ValueSlot {
    // The key under which showSnapshot looks up the value in the maker's map.
    SnapshotInfoData kind;
    // A pointer to member, since the table is a compile-time constant while each panel has labels
    // of its own. The tables stand outside the class, so the label members have to stay public.
    QLabel* SnapshotViewController::*label;
    const char* identifier;
};

// The size is written out, so a new kind needs both a row here and a larger count. A kind without
// a row is not drawn, and valueLabel answers null for it.
constexpr std::array<ValueSlot, 11> kValueSlots = {{
    {SnapshotInfoData::lastPrice, &SnapshotViewController::lastPriceTf, "lastPriceValueLbl"},
    {SnapshotInfoData::bidPrice, &SnapshotViewController::bidPriceTf, "bidPriceValueLbl"},
    {SnapshotInfoData::askPrice, &SnapshotViewController::askPriceTf, "askPriceValueLbl"},
    {SnapshotInfoData::lastSize, &SnapshotViewController::lastSizeTf, "lastSizeValueLbl"},
    {SnapshotInfoData::bidSize, &SnapshotViewController::bidSizeTf, "bidSizeValueLbl"},
    {SnapshotInfoData::askSize, &SnapshotViewController::askSizeTf, "askSizeValueLbl"},
    {SnapshotInfoData::change, &SnapshotViewController::changeValueTf, "changeValueLbl"},
    {SnapshotInfoData::changePercent, &SnapshotViewController::changePercentValueTf, "changePercentValueLbl"},
    {SnapshotInfoData::high, &SnapshotViewController::todayHighValueTf, "highValueLbl"},
    {SnapshotInfoData::low, &SnapshotViewController::todayLowValueTf, "lowValueLbl"},
    {SnapshotInfoData::volume, &SnapshotViewController::todayVolumeValueTf, "volumeValueLbl"},
}};

// The title labels: their key, whether a colon follows and their identifier.
struct TitleSlot {
    QLabel* SnapshotViewController::*label;
    const char* key;
    // Also picks the alignment in buildViews: names with a colon open a row and stand left, those
    // without head a column and stand right, over the right-aligned figures.
    bool colon;
    const char* identifier;
};

// The order of the rows carries no meaning for the layout, as buildViews places each label by its
// member.
constexpr std::array<TitleSlot, 10> kTitleSlots = {{
    {&SnapshotViewController::lastTf, "snapshot.title.last", false, "lastTitleLbl"},
    {&SnapshotViewController::bidTf, "snapshot.title.bid", false, "bidTitleLbl"},
    {&SnapshotViewController::askTf, "snapshot.title.ask", false, "askTitleLbl"},
    {&SnapshotViewController::priceTf, "snapshot.title.price", true, "priceTitleLbl"},
    {&SnapshotViewController::sizeTf, "snapshot.title.size", true, "sizeTitleLbl"},
    {&SnapshotViewController::changeTf, "snapshot.title.change", true, "changeTitleLbl"},
    {&SnapshotViewController::changePercentTf, "snapshot.title.changePerc", true, "changePercentTitleLbl"},
    {&SnapshotViewController::todayHighTf, "snapshot.title.high", true, "highTitleLbl"},
    {&SnapshotViewController::todayVolumeTf, "snapshot.title.volume", true, "volumeTitleLbl"},
    {&SnapshotViewController::todayLowTf, "snapshot.title.low", true, "lowTitleLbl"},
}};

constexpr const char* kWindowIdentifier = "panel.newOrderEntry.snapshot.title_windowID";

// Starts from the label's own palette, so that its other colour roles stay as they are.
void setTextColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

// An invalid colour leaves the widget as it was, including whether it fills its background.
void setBackground(QWidget& widget, const QColor& color) {
    if (!color.isValid()) {
        return;
    }
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    // Without this a child widget lets its parent show through and the Window colour set above is
    // not painted.
    widget.setAutoFillBackground(true);
}

// The object name serves lookups and style sheet selectors, the accessible name assistive tools.
// The identifiers must be plain Latin-1 text.
void identify(QWidget& widget, const char* identifier) {
    widget.setObjectName(QString::fromLatin1(identifier));
    widget.setAccessibleName(QString::fromLatin1(identifier));
}

} // namespace

// The views are made here and not in viewDidLoad, so the public label and button pointers are set
// as soon as the panel exists, before it is loaded or shown.
SnapshotViewController::SnapshotViewController(const PanelContext& context, QWidget* parent)
    : BaseViewController(context, parent), snapshotInfoMaker_(localized("nothing")) {
    identifierPanel = "snapshot.title";
    // A window of its own: no panel header, so no link buttons.
    if (linkControl()) {
        linkControl()->hide();
    }
    buildViews();
}

// The window drops the panel's filter when the panel goes.
SnapshotViewController::~SnapshotViewController() = default;

// Needs to run once only, as it installs the panel's layout. The labels and buttons get Qt
// parents, which delete them, so the member pointers own nothing.
void SnapshotViewController::buildViews() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(10);

    contentView = new QFrame(this);
    contentView->setFrameShape(QFrame::Box);
    contentView->setLineWidth(1);
    column->addWidget(contentView);
    auto* grid = new QGridLayout(contentView);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);

    // Labels are children of the box, not of the panel, and are centred vertically whatever the
    // horizontal alignment.
    const auto label = [this](Qt::Alignment alignment) {
        auto* made = new QLabel(contentView);
        made->setAlignment(alignment | Qt::AlignVCenter);
        return made;
    };
    for (const TitleSlot& slot : kTitleSlots) {
        this->*slot.label = label(slot.colon ? Qt::AlignLeft : Qt::AlignRight);
    }
    for (const ValueSlot& slot : kValueSlots) {
        this->*slot.label = label(Qt::AlignRight);
    }
    // The title bar's text heads the box, over whose colour its two colours
    // read in either theme.
    titleTextField = new QLabel(contentView);
    titleTextField->setAlignment(Qt::AlignCenter);
    titleTextField->setTextFormat(Qt::RichText);
    // Spans all four columns: one for the row names and three for last, bid and ask.
    grid->addWidget(titleTextField, 0, 0, 1, 4);
    // The price and size grid under the headings last, bid and ask.
    grid->addWidget(lastTf, 1, 1);
    grid->addWidget(bidTf, 1, 2);
    grid->addWidget(askTf, 1, 3);
    grid->addWidget(priceTf, 2, 0);
    grid->addWidget(lastPriceTf, 2, 1);
    grid->addWidget(bidPriceTf, 2, 2);
    grid->addWidget(askPriceTf, 2, 3);
    grid->addWidget(sizeTf, 3, 0);
    grid->addWidget(lastSizeTf, 3, 1);
    grid->addWidget(bidSizeTf, 3, 2);
    grid->addWidget(askSizeTf, 3, 3);
    // Then the five pairs.
    const std::array<std::pair<QLabel*, QLabel*>, 5> pairs = {{
        {changeTf, changeValueTf},
        {changePercentTf, changePercentValueTf},
        {todayHighTf, todayHighValueTf},
        {todayVolumeTf, todayVolumeValueTf},
        {todayLowTf, todayLowValueTf},
    }};
    // Rows 0 to 3 hold the title, the headings, the prices and the sizes, so the pairs fill rows 4
    // to 8.
    int row = 4;
    for (const auto& [title, value] : pairs) {
        grid->addWidget(title, row, 0);
        // The value spans columns 1 to 3 and is right-aligned, so it ends flush with the ask
        // column above.
        grid->addWidget(value, row, 1, 1, 3);
        ++row;
    }

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    cancelBtn = new QLButton(localizedText("snapshot.btn.title.cancel"), this);
    snapshotBtn = new QLButton(localizedText("snapshot.btn.title.getSnapshot"), this);
    for (QLButton* button : {cancelBtn, snapshotBtn}) {
        button->setMinimumSize(120, 26);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    // The lambdas call virtual methods when the click comes, long after construction, so an
    // override in a subclass is reached.
    connect(snapshotBtn, &QAbstractButton::clicked, this, [this] { snapshotClick(); });
    connect(cancelBtn, &QAbstractButton::clicked, this, [this] { cancelClick(); });
    // Lets eventFilter see the button's double clicks before the button does.
    snapshotBtn->installEventFilter(this);
}

void SnapshotViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The callbacks hold the panel weakly and test it first, so one that runs after the panel's
    // end does nothing.
    QPointer<SnapshotViewController> self(this);
    observers_.push_back(observe(panelContext().notifications,
                                 StoreNotification::snapshotAvailableLimitChanged(),
                                 [self](const Notification&) {
                                     if (self) {
                                         self->snapshotLimitChanged();
                                     }
                                 }));
    // A switch of theme while the window shows paints it afresh.
    observers_.push_back(observeColorTheme([self](const Notification&) {
        // A hidden panel can skip the work, because showEvent does the same two steps when it next
        // shows.
        if (self && self->isVisible()) {
            self->setupView();
            self->showSnapshot(self->snapshotInfo);
        }
    }));
    setAccessibilityIdentifiers();
}

// The order matters: setupView gives the window the plain title, and showSnapshot then replaces it
// with the one that carries the time. With no snapshot stored, the plain title stays.
void SnapshotViewController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    setupView();
    showSnapshot(snapshotInfo);
}

// Searches the table row by row and answers null for a kind that has no row.
QLabel* SnapshotViewController::valueLabel(SnapshotInfoData kind) const {
    for (const ValueSlot& slot : kValueSlots) {
        if (slot.kind == kind) {
            return this->*slot.label;
        }
    }
    return nullptr;
}

// Can run any number of times, on each show and each switch of theme. It relies on
// setAccessibilityIdentifiers having run, because the style sheet below addresses the box by its
// object name.
void SnapshotViewController::setupView() {
    const Colors& colors = Colors::shared();
    // A panel without a parent is its own window; then there is no outer window to title, colour
    // or watch.
    if (QWidget* shown = window(); shown != this) {
        shown->setWindowTitle(localizedText("snapshot.title"));
        identify(*shown, kWindowIdentifier);
        const ColorTheme theme =
            panelContext().settings ? panelContext().settings->defaultColorTheme() : ColorTheme::light;
        appearance_ = theme == ColorTheme::dark ? Appearance::dark : Appearance::light;
        setBackground(*shown, colors.windowsHeaderBackground());
        // The panel can sit in another window than at the last show. The filter moves along, so
        // that only the present window's close is acted on, and watchedWindow_ becomes null by
        // itself when that window is deleted.
        if (watchedWindow_ != shown) {
            if (watchedWindow_) {
                watchedWindow_->removeEventFilter(this);
            }
            watchedWindow_ = shown;
            shown->installEventFilter(this);
        }
    }
    setBackground(*this, colors.windowsBackground());

    // The selector carries the object name because QLabel is itself a QFrame: a bare QFrame rule
    // would draw the border and background around every label in the box as well.
    contentView->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid black; border-radius: 5px; "
                                              "background-color: %2; }")
                                   .arg(contentView->objectName(), colors.snapshotBackgroundColor().name()));

    for (const TitleSlot& slot : kTitleSlots) {
        QLabel* title = this->*slot.label;
        title->setText(localizedText(slot.key) + (slot.colon ? QStringLiteral(":") : QString()));
        setTextColor(*title, colors.lightGrayColor1());
    }

    snapshotBtn->buttonTextColor = Qt::white;
    snapshotBtn->backgroundColor = colors.darkBlueColor1();
    snapshotBtn->highlightedBackgroundColor = colors.darkBlueColor2();
    snapshotBtn->disabledBackground = colors.darkBlueColor3();
    snapshotBtn->updateDisabledAttributedString();
    // Set here as well as in showSnapshot, which returns early without a quote and would leave the
    // count out of the title.
    snapshotBtn->setText(snapshotButtonTitle());

    cancelBtn->buttonTextColor = Qt::white;
    cancelBtn->backgroundColor = colors.snapshotButtonColor();
    cancelBtn->highlightedBackgroundColor = colors.snapshotButtonHighlightColor();
    cancelBtn->setText(localizedText("snapshot.btn.title.cancel"));
    cancelBtn->update();
    snapshotBtn->update();
}

// Absent fields become NaN rather than zero, so a missing price can't pass for a price of 0. A
// high of 101.5, for example, lands in highTrade, highBid and highAsk alike.
Quote SnapshotViewController::quoteOf(const SnapshotQuote& snapshot) {
    Quote quote(snapshot.symbol);
    const auto value = [](const std::optional<double>& field) { return field.value_or(Quote::kNaN); };
    quote.setRealBid(value(snapshot.realBid));
    quote.setRealAsk(value(snapshot.realAsk));
    quote.setLastPrice(value(snapshot.lastPrice));
    quote.bidSize = value(snapshot.bidSize);
    quote.askSize = value(snapshot.askSize);
    quote.lastSize = value(snapshot.lastSize);
    quote.volumeTotal = value(snapshot.volumeTotal);
    quote.highTrade = quote.highBid = quote.highAsk = value(snapshot.highTrade);
    quote.lowTrade = quote.lowBid = quote.lowAsk = value(snapshot.lowTrade);
    quote.prevCloseTrade = quote.prevCloseBid = quote.prevCloseAsk = value(snapshot.prevCloseTrade);
    // Without a date in the snapshot the new quote keeps the one it was constructed with, which
    // showSnapshot then uses for the title.
    if (snapshot.date) {
        quote.date = *snapshot.date;
    }
    return quote;
}

// Fills the value labels, then sets the button from the count left, then the title from the
// snapshot's time. An empty quote leaves the old snapshot, the button and the title as they were.
void SnapshotViewController::showSnapshot(const std::optional<SnapshotQuote>& quote) {
    assertOnMainThread();
    if (!quote || !quote->symbol) {
        return;
    }
    // Kept before drawing: the quote may be the stored one itself.
    const SnapshotQuote shown = *quote;
    snapshotInfo = shown;
    const Quote values = quoteOf(shown);
    const std::map<SnapshotInfoData, ValueData> entries =
        snapshotInfoMaker_.makeSnapshotInfo(*shown.symbol, &values);
    for (const ValueSlot& slot : kValueSlots) {
        QLabel* label = this->*slot.label;
        const auto entry = entries.find(slot.kind);
        // A kind the maker gave no entry for is blanked, so no figure of the previous snapshot
        // stays behind. White stands in for a missing colour.
        label->setText(entry == entries.end() ? QString() : QString::fromStdString(entry->second.value));
        setTextColor(*label, entry == entries.end() || !entry->second.color ? QColor(Qt::white)
                                                                            : *entry->second.color);
    }

    const std::shared_ptr<SnapshotBox> store =
        panelContext().snapshots.store ? panelContext().snapshots.store() : nullptr;
    // No store counts as none left, which disables the button.
    const std::int64_t count = store ? store->availableQuantity() : 0;
    snapshotBtn->setText(snapshotButtonTitle());
    // Any count but 0 enables it: -1 and 5 do, and 0 does not, each with its own tooltip.
    snapshotBtn->setEnabled(count != 0);
    setButtonToolTip(*snapshotBtn, localizedText(count == -1  ? "snapshot.btn.tooltipRefresh"
                                                 : count == 0 ? "snapshot.btn.tooltipMaxReached"
                                                              : "snapshot.btn.tooltipRealTime"));

    const AttributedSegments title = windowTitle(shown.date.value_or(values.date));
    titleTextField->setText(richText(title));
    if (QWidget* shownIn = window(); shownIn != this) {
        shownIn->setWindowTitle(title.text);
    }
}

// The blank belongs to the second segment, so the two segments join without a gap between their
// ranges.
AttributedSegments SnapshotViewController::windowTitle(Date date) const {
    const Colors& colors = Colors::shared();
    const std::string time = FormatType::stringFromDate(
        date, FormatType::DateFormat::HHmmss, std::nullopt, FormatType::Style::none, FormatType::Style::none,
        FormatType::currentLocale(), FormatType::globalTimeZone());
    return AttrsMaker::makeAttributedText({
        ValueData{localized("snapshot.title"), colors.lightGrayColor1(), std::nullopt},
        ValueData{" " + time, colors.snapshotBidTextColor(), std::nullopt},
    });
}

// Walks the ranges from left to right, with at marking the end of what is already written. Ranges
// must be in ascending order and not overlap, or text would be repeated. With 17 characters and
// ranges 0 to 8 and 8 to 17, two spans are written and nothing is left for the tail.
QString SnapshotViewController::richText(const AttributedSegments& text) {
    QString made;
    qsizetype at = 0;
    for (const AttributedSegments::Range& range : text.ranges) {
        if (range.start > at) {
            made += text.text.mid(at, range.start - at).toHtmlEscaped();
        }
        // Each piece is escaped before it is wrapped, so a character such as < in the text shows
        // as itself and is not read as markup.
        made += QStringLiteral("<span style=\"color:%1\">%2</span>")
                    .arg(range.color.name(), text.text.mid(range.start, range.length).toHtmlEscaped());
        at = range.start + range.length;
    }
    made += text.text.mid(at).toHtmlEscaped();
    return made;
}

// More than a getter: it also stores the count on the button. A count of 5 adds " (5)" to the
// title, 0 adds " (0)", and -1 adds nothing.
QString SnapshotViewController::snapshotButtonTitle() {
    const std::shared_ptr<SnapshotBox> store =
        panelContext().snapshots.store ? panelContext().snapshots.store() : nullptr;
    const std::int64_t count = store ? store->availableQuantity() : 0;
    snapshotBtn->setProperty("accessibilityValue", QString::number(count));
    const QString title = localizedText("snapshot.btn.title.getSnapshot");
    if (count == -1) {
        return title;
    }
    return title + QStringLiteral(" (%1)").arg(count);
}

// Passes the member itself, which is why showSnapshot copies its argument before assigning.
void SnapshotViewController::snapshotLimitChanged() { showSnapshot(snapshotInfo); }

void SnapshotViewController::snapshotClick() { requestFreshSnapshot(); }

void SnapshotViewController::requestFreshSnapshot() {
    const std::shared_ptr<SnapshotBox> store =
        panelContext().snapshots.store ? panelContext().snapshots.store() : nullptr;
    // No store takes no request, as a spent limit does; neither says so.
    if (!store || PanelValidator::snapshotLimitText(*store)) {
        return;
    }
    if (!snapshotInfo || !snapshotInfo->symbol) {
        return;
    }
    QPointer<SnapshotViewController> self(this);
    // An answer whose quote is empty or has no instrument changes nothing, since showSnapshot
    // returns at once and the old values stay on show.
    store->requestSnapshot(snapshotInfo->symbol->symbolID(), [self](const SnapshotResult& result) {
        // On the library's queue: the panel is read on the main thread only.
        MainQueue::async([self, quote = result.quote] {
            if (self) {
                self->showSnapshot(quote);
            }
        });
    });
}

// Closes the outer window, which sends the Close event that eventFilter waits for. A panel that is
// its own window is left open.
void SnapshotViewController::cancelClick() {
    if (QWidget* shown = window(); shown != this) {
        shown->close();
    }
}

void SnapshotViewController::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cancelClick();
        // Accepted and not passed on, as the dialog around the panel has an Escape handling of its
        // own.
        event->accept();
        return;
    }
    BaseViewController::keyPressEvent(event);
}

bool SnapshotViewController::eventFilter(QObject* watched, QEvent* event) {
    // Qt delivers the second press as a double click event, which a widget by default treats as a
    // press. Swallowed here, the button does not go down again, and the release that follows makes
    // no click.
    if (watched == snapshotBtn && event->type() == QEvent::MouseButtonDblClick) {
        // The second press of a double click makes no second request.
        return true;
    }
    if (watched == watchedWindow_ && event->type() == QEvent::Close) {
        // Only listens in: the event goes on to the base and the window closes as usual.
        windowWillClose();
    }
    return BaseViewController::eventFilter(watched, event);
}

// Gives up both registrations at the close, ahead of the panel's deletion. They are made in
// viewDidLoad and not on show, so showing the panel again would not bring them back.
void SnapshotViewController::windowWillClose() { observers_.clear(); }

// Must run before setupView, which builds a style sheet selector from the name given to
// contentView here.
void SnapshotViewController::setAccessibilityIdentifiers() {
    identify(*contentView, "contentView");
    identify(*titleTextField, "titleTextField");
    for (const TitleSlot& slot : kTitleSlots) {
        identify(*(this->*slot.label), slot.identifier);
    }
    for (const ValueSlot& slot : kValueSlots) {
        identify(*(this->*slot.label), slot.identifier);
    }
    identify(*snapshotBtn, "snapshotBtn");
    identify(*cancelBtn, "cancelBtn");
}

// The dialog owns the panel and deletes itself on closing, so the returned pointer is good only
// until then; a caller that keeps it longer needs a QPointer.
SnapshotViewController* openSnapshotWindow(const PanelContext& context, const SnapshotQuote& quote,
                                           QWidget* presenter) {
    assertOnMainThread();
    auto* dialog = new QDialog(presenter ? presenter->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Titled and closable only: neither resized nor minimised.
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    // With a presenter only its window and that window's parents are blocked; without one the
    // whole application is.
    dialog->setWindowModality(presenter ? Qt::WindowModal : Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the dialog to its layout's size hint, so it follows longer texts but the user can't
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* panel = new SnapshotViewController(context, dialog);
    // Set before the dialog shows, because showEvent draws whatever is stored at that moment.
    panel->snapshotInfo = quote;
    panel->loadViewIfNeeded();
    layout->addWidget(panel);
    // Placed before it shows: where the window manager places windows itself,
    // Qt leaves a dialog's place to it, which may be a corner of the screen.
    dialog->adjustSize();
    WindowPlacement::centre(*dialog, presenter ? presenter->window() : nullptr);
    dialog->show();
    return panel;
}

} // namespace quantelo
