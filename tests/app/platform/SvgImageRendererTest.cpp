/*
 * Checks how a parsed SVG becomes an image of a given size, and how a request puts that image into
 * a QLabel. The first two tests call the renderer directly and look at single pixels. The others
 * go through SvgImageView with a loader manager, a loopback server and a main queue that the
 * fixture holds. Their callbacks can arrive through the event loop, so a test has to spin it
 * before it reads what a callback captured. The server's request count tells a cached answer from
 * a second download.
 */
#include "platform/SvgImageRenderer.h"
#include "platform/SvgImageView.h"

#include "foundation/svg/SVGDisk.h"
#include "platform/MainQueue.h"
#include "platform/QtMainQueue.h"
#include "support/LoopbackHttpServer.h"
#include "support/Patience.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

QApplication& rendererApplication() { return test::testApplication(); }

// Runs the event loop until the condition holds or 5 seconds pass.
bool spinUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
    auto deadline = test::deadlineAfter(limit);
    // Each pass handles events for at most 20 ms, so the condition and the deadline are looked at
    // again at short intervals.
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asked once more after the loop, so a condition that came true in the last pass still counts
    // although the deadline is over.
    return condition();
}

// Twice as wide as high and fully red, so the tests can tell drawn pixels from empty ones and see
// on which side space was left.
const char* kWideRed =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><rect width="20" height="10" fill="#ff0000"/></svg>)";

TEST(SvgImageRendererTest, FitsAndCentresKeepingTheAspectRatio) {
    rendererApplication();
    SVGNodePtr node = SVGNode::parse(kWideRed);
    ASSERT_NE(node, nullptr);
    // The scale is the smaller of 40/20 and 40/10, which is 2. The drawing becomes 40 x 20 and
    // lies in rows 10 to 29, so rows 2 and 37 stay transparent.
    auto image = SvgImageRenderer::render(*node, QSize(40, 40));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(40, 40));
    EXPECT_EQ(qAlpha(image->pixel(20, 2)), 0);  // above the drawing: empty
    EXPECT_EQ(qAlpha(image->pixel(20, 37)), 0); // below it: empty
    EXPECT_EQ(image->pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image->pixel(1, 20), qRgb(255, 0, 0)); // full width

    // The last argument multiplies the pixel size: 10 x 10 at 2 gives 20 x 20 pixels.
    auto doubled = SvgImageRenderer::render(*node, QSize(10, 10), 2);
    ASSERT_TRUE(doubled.has_value());
    EXPECT_EQ(doubled->size(), QSize(20, 20));
}

TEST(SvgImageRendererTest, ImageFromNodeTakesTheDrawingsOwnSize) {
    rendererApplication();
    auto own = svgImageFromNode(*SVGNode::parse(kWideRed));
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->size(), QSize(20, 10));
    // This SVG has neither a viewBox nor a width and height, so the size comes from the fallback
    // of 24 x 24.
    auto flat = svgImageFromNode(*SVGNode::parse("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"));
    ASSERT_TRUE(flat.has_value());
    EXPECT_EQ(flat->size(), QSize(24, 24));

    QString error;
    // Width and scale are both 0 here. The refusal must give no image and also fill in the error
    // text.
    EXPECT_FALSE(SvgImageRenderer::render(*SVGNode::parse(kWideRed), QSize(0, 10), 0, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

class SvgImageViewTest : public ::testing::Test {
protected:
    void SetUp() override { rendererApplication(); }

    // Members are destroyed in reverse order: the fixture's hold on the manager goes first, then
    // the server, and the main queue last.
    ScopedQtMainQueue mainQueue;
    test::LoopbackHttpServer server;
    std::shared_ptr<LoaderManager> manager =
        LoaderManager::create({test::makeTempDir("svgview").string(), std::chrono::seconds(5)});
};

TEST_F(SvgImageViewTest, ADownloadIsDrawnOnTheMainThreadAndACachedImageWithoutDownloading) {
    server.setResponse("/logo.svg", {200, "image/svg+xml", kWideRed, 0ms, false, ""});
    QLabel label;
    label.resize(40, 40);
    bool called = false;
    bool onMain = false;
    auto loader = SvgImageView::request(
        &label, server.url("/logo.svg"), std::nullopt, {},
        [&](SVGNodePtr node, std::optional<SVGError>, SVGFetchOperation) {
            called = node != nullptr;
            onMain = MainQueue::isCurrent();
        },
        manager);
    // An engaged result means a download was started; a request answered from the cache returns an
    // empty one.
    ASSERT_TRUE(loader.has_value());
    ASSERT_TRUE(spinUntil([&] { return called; }));
    EXPECT_TRUE(onMain);
    EXPECT_FALSE(label.pixmap().isNull());
    EXPECT_EQ(label.pixmap().size(), QSize(40, 40));

    QLabel second;
    second.resize(20, 20);
    // Starts as network so that the wait below can end only when the callback has reported disk.
    SVGFetchOperation operation = SVGFetchOperation::network;
    auto cached = SvgImageView::request(
        &second, server.url("/logo.svg"), std::nullopt, {},
        [&](SVGNodePtr, std::optional<SVGError>, SVGFetchOperation op) { operation = op; }, manager);
    EXPECT_FALSE(cached.has_value());
    // From memory it is drawn at once; from the file, on the main queue.
    ASSERT_TRUE(spinUntil([&] { return operation == SVGFetchOperation::disk; }));
    EXPECT_FALSE(second.pixmap().isNull());
    // Both requests used this URL, so a count of one shows the second label was filled without the
    // server.
    EXPECT_EQ(server.requestCount("/logo.svg"), 1);
}

TEST_F(SvgImageViewTest, AnImageInMemoryIsDrawnBeforeTheRequestReturns) {
    std::string url = server.url("/memory.svg");
    SVGNodePtr node = SVGNode::parse(kWideRed);
    manager->disk().storeForURL(kWideRed, node, url); // in memory until written
    QLabel label;
    label.resize(20, 20);
    SVGFetchOperation operation = SVGFetchOperation::network;
    bool onMain = false;
    auto answer = SvgImageView::request(
        &label, url, std::nullopt, {},
        [&](SVGNodePtr, std::optional<SVGError>, SVGFetchOperation op) {
            operation = op;
            onMain = MainQueue::isCurrent();
        },
        manager);
    // Lets the write begun by storeForURL finish before the test goes on.
    SVGDisk::waitForPendingWrites();
    // Either tier answers without a download; only timing decides which.
    ASSERT_TRUE(spinUntil([&] { return operation == SVGFetchOperation::disk; }));
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(onMain);
    EXPECT_FALSE(label.pixmap().isNull());
    // The server was given no response for this URL, so the drawing can only come from what was
    // stored above.
    EXPECT_EQ(server.requestCount("/memory.svg"), 0);
}

TEST_F(SvgImageViewTest, AFailureIsReportedOnTheMainThreadAndThePlaceholderStays) {
    QLabel label;
    label.resize(16, 16);
    QPixmap placeholder(16, 16);
    placeholder.fill(Qt::blue);
    bool called = false;
    bool onMain = false;
    SVGNodePtr drawing;
    std::optional<SVGError> failure;
    SvgImageView::request(
        &label, server.url("/missing.svg"), placeholder, {SVGOption::adjustSize},
        [&](SVGNodePtr node, std::optional<SVGError> error, SVGFetchOperation) {
            onMain = MainQueue::isCurrent();
            drawing = std::move(node);
            failure = std::move(error);
            called = true;
        },
        manager);
    // No event has been processed since the request, so the placeholder must have been set inside
    // the call itself.
    EXPECT_EQ(label.pixmap().toImage().pixel(8, 8), QColor(Qt::blue).rgb());
    ASSERT_TRUE(spinUntil([&] { return called; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(drawing, nullptr);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, -999);
    EXPECT_EQ(label.pixmap().toImage().pixel(8, 8), QColor(Qt::blue).rgb());
}

TEST_F(SvgImageViewTest, ALabelGoneBeforeTheImageArrivesIsLeftAlone) {
    // The true makes the server hold this response until release is called.
    server.setResponse("/held.svg", {200, "image/svg+xml", kWideRed, 0ms, true, ""});
    bool called = false;
    {
        QLabel label;
        SvgImageView::request(
            &label, server.url("/held.svg"), std::nullopt, {},
            [&](SVGNodePtr, std::optional<SVGError>, SVGFetchOperation) { called = true; }, manager);
        // Without this wait the label could go before the download had begun, and the test would
        // say nothing about an image arriving late.
        ASSERT_TRUE(server.waitForRequests("/held.svg", 1));
    }
    server.release("/held.svg");
    // The condition is always false, so this is a fixed pause of 500 ms and its result is of no
    // interest.
    spinUntil([] { return false; }, 500ms); // let the download end and any posts run
    EXPECT_FALSE(called);
}

} // namespace
} // namespace quantelo
