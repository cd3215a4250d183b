/*
 * Runs the document signing dialog with real web pages and checks its buttons, titles, page
 * contents and what its delegate is handed. The fixture's open() builds the dialog over a main
 * window, gives it the documents and returns once settled() has seen the first page load. Tests
 * then act as the user by running scripts in the page, and read the result from the buttons or
 * from the host. Page and dialog talk asynchronously, so a check that depends on the page has to
 * wait first. After each change of document settled() must be called again.
 */
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "support/WebEngineTesting.h"

#include "controls/buttons/QLButton.h"
#include "controls/views/SpinningProgressIndicator.h"
#include "controls/views/StrangeProgress.h"
#include "controls/web/WebEngineHtmlView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ProductMessages.h"
#include "messages/products/ProductDocumentsViewController.h"
#include "platform/BundleResources.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QDialog>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The caller of the signing dialog: what it was handed.
class DocumentsSigningHost final : public QObject, public DocumentsBookViewControllerDelegate {
public:
    // Both lists grow by one entry per call, so their size tells how often the dialog has signed.
    void documentsSigned(const ProductDocumentResponseMessage& documents, std::int32_t productID) override {
        signedDocuments.push_back(documents.documentGroups);
        productIDs.push_back(productID);
    }
    std::vector<std::vector<DocumentGroup>> signedDocuments;
    std::vector<std::int32_t> productIDs;
};

// Sets only the id, the name and the page; allowNext keeps its default until the dialog has dealt
// with the document.
DocumentGroup signingDocument(std::int32_t id, const char* name, const QString& page) {
    DocumentGroup document;
    document.documentID = id;
    document.name = name;
    document.documentContent = page.toStdString();
    return document;
}

class ProductDocumentsViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, but TearDown still runs, then with
        // mainWindow null.
        if (const auto why = test::webEngineSkipReason()) {
            GTEST_SKIP() << *why;
        }
        // The application has to exist before the first QWidget is built, so this comes ahead of
        // mainWindow.
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        mainWindow = std::make_unique<QWidget>();
    }
    void TearDown() override {
        // The window goes while host and context, fields of the fixture, are still alive. The
        // posted deletions are then delivered by hand, so that no widget of this test lives on
        // into the next.
        mainWindow.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A dialog over the main window with the given documents, its first one
    // loaded.
    ProductDocumentsViewController* open(const std::vector<DocumentGroup>& documents) {
        auto* dialog =
            new ProductDocumentsViewController(context, nullptr, [this](QWidget* parent) -> IHtmlView* {
                // The dialog gets its web view from this factory. URLs passed to the callback end
                // up in opened as plain strings.
                auto* view = new WebEngineHtmlView(parent);
                view->setOpenOutside(
                    [this](const QUrl& url) { opened.push_back(url.toString().toStdString()); });
                return view;
            });
        dialog->setDelegate(&host);
        ProductDocumentResponseMessage response;
        response.documentGroups = documents;
        // The response is a local, so this pointer is good only until open() returns. 77 is the
        // product id the tests expect back in host.productIDs.
        dialog->setupDocuments(&response, 77);
        dialog->showDocuments(mainWindow.get());
        // Has to be set before settled(), which reaches the dialog through shown, as run() does.
        shown = dialog;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(settled());
        return dialog;
    }

    // The page loaded and its script has spoken.
    bool settled() {
        // The index is taken before the waits and compared after them, so a dialog that moves to
        // another document meanwhile counts as not settled.
        const int index = shown->currentDocumentIndex();
        const bool loaded = test::waitForWebEngine([&] { return shown->activityIndicator()->isHidden(); });
        // The condition itself calls run(), which waits for its own answer, so one wait is nested
        // in the other. An empty answer never equals QVariant(true), and the question is simply
        // asked again.
        const bool answered = test::waitForWebEngine([&] {
            return run("document.body !== null && document.readyState === 'complete'") == QVariant(true);
        });
        // The script's first word, one turn of the channel later.
        test::waitForWebEngine([] { return false; }, std::chrono::milliseconds(150));
        return loaded && answered && index == shown->currentDocumentIndex();
    }

    // Turns the callback of runScript into a plain return value by waiting until the callback has
    // come. An empty optional is the view's own answer or a wait that ran out; the latter also
    // fails the test. Scripts have to stay within Latin-1.
    std::optional<QVariant> run(const char* script) {
        bool answered = false;
        std::optional<QVariant> answer;
        shown->webView()->runScript(QString::fromLatin1(script), [&](std::optional<QVariant> result) {
            answer = std::move(result);
            answered = true;
        });
        EXPECT_TRUE(test::waitForWebEngine([&] { return answered; }));
        return answer;
    }

    // Runs a change of the user's on the page and waits for the buttons to
    // follow it.
    void userDoes(const char* script, bool nextAllowed) {
        // The script's own result is of no interest. The wait ends as soon as the button has the
        // given state, so a step that is not enough by itself passes false, the state the button
        // already had.
        run(script);
        EXPECT_TRUE(test::waitForWebEngine([&] { return shown->rightButton()->isEnabled() == nextAllowed; }))
            << script;
    }

    QString rightTitle() const { return shown->rightButton()->text(); }

    PanelContext context;
    std::unique_ptr<QWidget> mainWindow;
    DocumentsSigningHost host;
    // Becomes null by itself when the dialog is deleted, which the close box test uses to see that
    // it is gone.
    QPointer<ProductDocumentsViewController> shown;
    std::vector<std::string> opened;
};

// Setting value from a script fires no event, so the input event a typing user would cause is
// dispatched by hand.
constexpr const char* kSigningTypesName =
    "var f = document.getElementById('name'); f.value = 'Ann Lee'; f.dispatchEvent(new Event('input'));";
// click() toggles the box and fires its events as a real click does, so running this a second time
// unticks it.
constexpr const char* kSigningTicksAgreement = "document.getElementById('agree').click();";

TEST_F(ProductDocumentsViewControllerTest, OneDocumentIsDoneFromTheStart) {
    auto* dialog = open({signingDocument(1, "Terms", QStringLiteral("<p>Read and accept.</p>"))});
    EXPECT_TRUE(dialog->strangeProgress()->isHidden());
    EXPECT_TRUE(dialog->leftButton()->isHidden());
    EXPECT_EQ(rightTitle(), QStringLiteral("Done"));
    EXPECT_EQ(dialog->titleLbl()->text(), QStringLiteral("Terms"));
    EXPECT_EQ(dialog->windowTitleText(), QStringLiteral("Sign documents 1/1"));
    // A page without fields may go on as it is.
    EXPECT_TRUE(test::waitForWebEngine([&] { return dialog->rightButton()->isEnabled(); }));
    dialog->rightButton()->click();
    // There is no wait between the click and this check: the delegate has to be called within the
    // click.
    ASSERT_EQ(host.signedDocuments.size(), 1U);
    EXPECT_EQ(host.productIDs, std::vector<std::int32_t>{77});
}

TEST_F(ProductDocumentsViewControllerTest, FormsGateNextAndTheEntriesTravelWithTheDocuments) {
    // One field of each kind that has to be filled in: text, password and tick box.
    const QString form =
        QStringLiteral("<p>Subscriber</p><input type='text' id='name'><input type='password' id='secret'>"
                       "<label><input type='checkbox' id='agree'> I agree</label>");
    // The name attribute makes two groups, use and data, and neither has a choice to begin with.
    const QString radios =
        QStringLiteral("<p>Use</p><input type='radio' name='use' id='private' value='private'>"
                       "<input type='radio' name='use' id='business' value='business'>"
                       "<p>Data</p><input type='radio' name='data' id='delayed' value='delayed'>"
                       "<input type='radio' name='data' id='live' value='live'>");
    // The ids run on from 11 without a gap, which the loop over the signed documents relies on.
    auto* dialog =
        open({signingDocument(11, "Subscriber agreement", form), signingDocument(12, "Use of data", radios),
              signingDocument(13, "Fees", QStringLiteral("<p>Monthly fee: 12 EUR</p>"))});
    ASSERT_FALSE(dialog->strangeProgress()->isHidden());
    EXPECT_EQ(dialog->strangeProgress()->pointsCount, 3);
    // The progress counts from 0 and the title from 1, so the first of three documents is index 0
    // and "1/3".
    EXPECT_EQ(dialog->strangeProgress()->currentIndex, 0);
    EXPECT_TRUE(dialog->leftButton()->isHidden());
    EXPECT_EQ(rightTitle(), QStringLiteral("Next"));
    EXPECT_EQ(dialog->windowTitleText(), QStringLiteral("Sign documents 1/3"));
    EXPECT_EQ(dialog->window()->windowTitle(), dialog->windowTitleText());

    // An empty text field, an empty password and an unticked box: no Next,
    // and the tooltip says why.
    EXPECT_FALSE(dialog->rightButton()->isEnabled());
    EXPECT_EQ(dialog->rightButton()->toolTip(), QStringLiteral("Fill in every required field to go on"));
    userDoes(kSigningTypesName, false);
    // Text and password are now filled in, but the box is still unticked, so Next stays off.
    userDoes("var f = document.getElementById('secret'); f.value = 'hunter2'; f.dispatchEvent(new "
             "Event('input'));",
             false);
    userDoes(kSigningTicksAgreement, true);
    EXPECT_TRUE(dialog->rightButton()->toolTip().isEmpty());
    userDoes(kSigningTicksAgreement, false); // unticked again
    userDoes(kSigningTicksAgreement, true);

    dialog->rightButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(dialog->windowTitleText(), QStringLiteral("Sign documents 2/3"));
    EXPECT_EQ(dialog->strangeProgress()->currentIndex, 1);
    EXPECT_FALSE(dialog->leftButton()->isHidden());
    // Two radio groups: each needs its choice.
    EXPECT_FALSE(dialog->rightButton()->isEnabled());
    // One of the two groups is answered; only the choice in the second one opens Next.
    userDoes("document.getElementById('business').click();", false);
    userDoes("document.getElementById('live').click();", true);

    // Back: the first page comes back as it was filled in (but for the
    // password, which is never kept).
    dialog->leftButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(dialog->windowTitleText(), QStringLiteral("Sign documents 1/3"));
    EXPECT_EQ(run("document.getElementById('name').value"), QVariant(QStringLiteral("Ann Lee")));
    EXPECT_EQ(run("document.getElementById('agree').checked"), QVariant(true));
    EXPECT_EQ(run("document.getElementById('secret').value"), QVariant(QString()));
    // The page reports its fields again after loading. With the password gone, the name and the
    // tick alone no longer allow Next, so it has to be entered once more below.
    EXPECT_TRUE(test::waitForWebEngine([&] { return !dialog->rightButton()->isEnabled(); }));
    userDoes("var f = document.getElementById('secret'); f.value = 'hunter2'; f.dispatchEvent(new "
             "Event('input'));",
             true);
    dialog->rightButton()->click();
    ASSERT_TRUE(settled());
    // The radio choice made before going back has survived the round trip, and it is enough for
    // Next without another action.
    EXPECT_EQ(run("document.getElementById('live').checked"), QVariant(true));
    EXPECT_TRUE(dialog->rightButton()->isEnabled());
    dialog->rightButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(dialog->windowTitleText(), QStringLiteral("Sign documents 3/3"));
    EXPECT_EQ(rightTitle(), QStringLiteral("Done"));

    // Done: every document in order with its page as filled in (the body
    // only), the product's id, once; the dialog closes.
    const QPointer<QWidget> window(dialog->window());
    dialog->rightButton()->click();
    // Calls the button's action a second time after Done. The dialog must not sign again, so the
    // host still holds one entry below.
    dialog->rightButtonAcrion();
    ASSERT_EQ(host.signedDocuments.size(), 1U);
    EXPECT_EQ(host.productIDs, std::vector<std::int32_t>{77});
    const std::vector<DocumentGroup>& documents = host.signedDocuments.front();
    ASSERT_EQ(documents.size(), 3U);
    for (std::size_t i = 0; i < documents.size(); ++i) {
        // For example, i = 2 has to be document 13, the last one opened.
        EXPECT_EQ(documents[i].documentID, static_cast<std::int32_t>(11 + i));
        EXPECT_TRUE(documents[i].allowNext);
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins with "<body".
        EXPECT_EQ(documents[i].documentContent->rfind("<body", 0), 0U) << *documents[i].documentContent;
    }
    const std::string& first = *documents[0].documentContent;
    // Typed text lives in the field's value property and is not part of serialised HTML by itself.
    // Finding it as an attribute shows that the entry was written into the markup.
    EXPECT_NE(first.find("value=\"Ann Lee\""), std::string::npos) << first;
    EXPECT_NE(first.find("checked"), std::string::npos) << first;
    // The password was typed twice in this test and must still not appear in what is handed over.
    EXPECT_EQ(first.find("hunter2"), std::string::npos) << first;
    // Compares text, so it depends on the order of attributes: id and value as in the source
    // above, with checked added behind them. Reordering the radio markup breaks this line.
    EXPECT_NE(documents[1].documentContent->find("id=\"live\" value=\"live\" checked"), std::string::npos)
        << *documents[1].documentContent;
    // Deferred deletions are sent from within the condition, since running events in a nested wait
    // need not deliver them.
    EXPECT_TRUE(test::waitForWebEngine([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }));
}

TEST_F(ProductDocumentsViewControllerTest, TheCloseBoxEndsTheDialogWithoutSigning) {
    auto* dialog = open({signingDocument(1, "Terms", QStringLiteral("<p>Read.</p>"))});
    const QPointer<QWidget> window(dialog->window());
    // The controller sits inside a window of its own and is not that window. Closing the window
    // has to take both with it, as the two null checks below show.
    ASSERT_NE(window.data(), dialog);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(host.signedDocuments.empty());
}

TEST_F(ProductDocumentsViewControllerTest, APageThatCannotLoadIsReplacedAndNeverSigned) {
    // A port of this machine that nothing listens on.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The address was zeroed, so the port asked for is 0 and the system picks a free one. The
    // socket never listens, and after the close a connection to that port is refused.
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // length goes in as the size of the buffer and comes back as the size used; the call fills in
    // the port that was picked.
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);
    const QString moving = QStringLiteral("<p>Moved</p><form id='away' action='http://127.0.0.1:%1/'></form>")
                               .arg(ntohs(address.sin_port));
    auto* dialog = open({signingDocument(1, "Terms", moving)});
    // Submitting the form makes the page itself navigate to the dead port, so the failure comes
    // after a document that had loaded well.
    run("document.getElementById('away').submit()");
    // Asked repeatedly while the navigation runs. The body can be null between two pages, hence
    // the check before innerText.
    ASSERT_TRUE(test::waitForWebEngine([&] {
        return run("document.body !== null && document.body.innerText.indexOf('Webpage not available') >= "
                   "0") == QVariant(true);
    }));
    EXPECT_TRUE(test::waitForWebEngine([&] { return dialog->activityIndicator()->isHidden(); }));
    // There is no event to wait for here. The pause gives a late report from the replacement page
    // time to arrive, so that it would show up in the check below.
    test::waitForWebEngine([] { return false; }, std::chrono::milliseconds(300));
    // What is signed is the document, never the error page.
    ASSERT_EQ(dialog->items().size(), 1U);
    EXPECT_EQ(dialog->items()[0].documentContent->find("Webpage not available"), std::string::npos);
}

// Leaves a picture per theme for people to look at; the test itself asks only that the window
// could be drawn.
TEST_F(ProductDocumentsViewControllerTest, PicturesLightAndDark) {
    const QString form = QStringLiteral(
        "<h3>Market data agreement</h3><p>The exchange asks every subscriber to confirm how the data is "
        "used.</p>"
        "<p><input type='text' id='name' placeholder='Full name'></p>"
        "<p><label><input type='checkbox' id='agree'> I use the data for my own trading only</label></p>"
        "<p><a href='https://broker.example/terms'>Full terms</a></p>");
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The theme is applied before the dialog is built, so the dialog is created under its
        // colours.
        ColorManager::applyTheme(theme);
        auto* dialog = open({signingDocument(1, "Subscriber agreement", QStringLiteral("<p>First</p>")),
                             signingDocument(2, "Market data agreement", form),
                             signingDocument(3, "Fees", QStringLiteral("<p>Fees</p>"))});
        dialog->window()->resize(720, 520);
        // Moves to the second of three documents, where progress, Back and Next are all in view.
        dialog->rightButton()->click();
        ASSERT_TRUE(settled());
        // A loaded page need not be painted yet, so the picture waits a little longer.
        test::waitForWebEngine([] { return false; }, std::chrono::milliseconds(300));
        const QImage shot = dialog->window()->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        shot.save(QString::fromStdString(
            (test::artefactFolder("documents") /
             (theme == ColorTheme::dark ? "documents-dark.png" : "documents-light.png"))
                .string()));
        // Closes and deletes this dialog before the next round opens another over the same main
        // window.
        dialog->window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The theme belongs to the whole application, so later tests get the light one back.
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
