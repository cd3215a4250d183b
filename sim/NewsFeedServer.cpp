/*
 * Serves a news feed as RSS over HTTP/1.1, with one short-lived Exchange for each accepted
 * connection. NewsFeedServer binds its port in the constructor and, once started, keeps one accept
 * pending; each accepted socket goes to an Exchange that reads the request head, picks an answer,
 * writes it and closes. The feed is shared with the exchanges, so they can finish after the server
 * has stopped. The document is rendered afresh for each request, since its dates are counted back
 * from the current time.
 */
#include "sim/NewsFeedServer.h"

#include <asio/read_until.hpp>
#include <asio/steady_timer.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>

#include <cstdio>
#include <ctime>
#include <istream>
#include <memory>
#include <stdexcept>
#include <utility>

namespace quantelo::sim {

using asio::ip::tcp;

namespace {

// Works byte by byte, so UTF-8 text passes through unchanged while the five characters with a
// meaning in XML become entities: R&D comes out as R&amp;D.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// "Thu, 31 Dec 2026 23:05:00 +0000", whatever the process's locale.
std::string rfc822(std::chrono::system_clock::time_point at) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    // gmtime_r fills the tm given to it instead of a buffer shared by the process. Weekday and
    // month come as indexes from 0, Sunday and January first, which is the order of the tables
    // above.
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday % 7],
                  utc.tm_mday, kMonths[utc.tm_mon % 12], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

// Writes one line or none: an empty text leaves the element out, so an item without a category has
// no category element. The text is escaped but the name is not, so the name has to be a plain XML
// name.
void element(std::string& out, const char* indent, const char* name, const std::string& text) {
    if (text.empty())
        return;
    out += indent;
    out += '<';
    out += name;
    out += '>';
    out += escaped(text);
    out += "</";
    out += name;
    out += ">\n";
}

// Content-Length gives the body's size even when withBody is false, because the answer to HEAD
// carries the headers a GET would get. extraHeader is one header line without its line end.
std::string response(int status, const char* reason, const char* contentType, const std::string& body,
                     bool withBody, const char* extraHeader = nullptr) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    out += "Content-Type: ";
    out += contentType;
    out += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    if (extraHeader) {
        out += extraHeader;
        out += "\r\n";
    }
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    if (withBody)
        out += body;
    return out;
}

// One connection: reads the request's head, answers, closes.
class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    Exchange(tcp::socket socket, std::shared_ptr<const NewsFeedSettings> feed, NewsFeedServer::Log log)
        : socket_(std::move(socket)), timer_(socket_.get_executor()), head_(NewsFeedServer::kMaxRequestHead),
          feed_(std::move(feed)), log_(std::move(log)) {}

    // Both pending operations hold a shared pointer to the exchange, which keeps it alive until
    // their handlers have run; a shared_ptr must therefore own the object before start is called.
    // When time runs out, closing the socket makes the pending read or write end with an error. A
    // cancelled wait arrives with an error set and closes nothing.
    void start() {
        timer_.expires_after(NewsFeedServer::kRequestTimeout);
        timer_.async_wait([self = shared_from_this()](std::error_code error) {
            if (!error) {
                std::error_code ignored;
                self->socket_.close(ignored);
            }
        });
        asio::async_read_until(
            socket_, head_, "\r\n\r\n",
            [self = shared_from_this()](std::error_code error, std::size_t) { self->answer(error); });
    }

private:
    void answer(std::error_code error) {
        // not_found means that head_ reached its maximum size without a blank line in it. On other
        // errors, such as a closed connection, no answer is tried.
        if (error == asio::error::not_found) {
            write(response(400, "Bad Request", "text/plain", "request head too long\n", true));
            return;
        }
        if (error) {
            timer_.cancel();
            return;
        }
        std::istream in(&head_);
        std::string method, target, version;
        in >> method >> target >> version;
        // rfind at position 0 is a test for a prefix, so 1.0 and 1.1 both pass. A request line
        // without a version fails it and gets the 400.
        if (version.rfind("HTTP/1.", 0) != 0) {
            write(response(400, "Bad Request", "text/plain", "not an HTTP/1 request\n", true));
            return;
        }
        const bool head = method == "HEAD";
        if (method != "GET" && !head) {
            write(response(405, "Method Not Allowed", "text/plain", "GET only\n", true, "Allow: GET, HEAD"));
            return;
        }
        // The query, if any, names nothing.
        const std::string path = target.substr(0, target.find('?'));
        if (path != NewsFeedServer::kPath) {
            write(response(404, "Not Found", "text/plain", "no such feed\n", !head));
            return;
        }
        if (log_)
            log_("news feed requested (" + std::to_string(feed_->items.size()) + " items)");
        write(response(200, "OK", "application/rss+xml; charset=utf-8",
                       renderNewsFeed(*feed_, std::chrono::system_clock::now()), !head));
    }

    // async_write does not copy the text, so reply_ has to hold it until the handler runs. The
    // timer goes on during the write, so a client that reads slowly is cut off by the same
    // deadline.
    void write(std::string text) {
        reply_ = std::move(text);
        asio::async_write(socket_, asio::buffer(reply_),
                          [self = shared_from_this()](std::error_code, std::size_t) {
                              std::error_code ignored;
                              self->socket_.shutdown(tcp::socket::shutdown_both, ignored);
                              self->socket_.close(ignored);
                              self->timer_.cancel();
                          });
    }

    // Declared before timer_, whose initializer takes the socket's executor.
    tcp::socket socket_;
    asio::steady_timer timer_;
    asio::streambuf head_;
    std::string reply_;
    const std::shared_ptr<const NewsFeedSettings> feed_;
    const NewsFeedServer::Log log_;
};

} // namespace

std::string renderNewsFeed(const NewsFeedSettings& feed, std::chrono::system_clock::time_point now) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n  <channel>\n";
    element(out, "    ", "title", feed.title);
    element(out, "    ", "link", feed.link);
    for (const NewsFeedItem& item : feed.items) {
        out += "    <item>\n";
        element(out, "      ", "title", item.title);
        element(out, "      ", "description", item.description);
        element(out, "      ", "category", item.category);
        element(out, "      ", "link", item.link);
        // With now at 23:05, an item of 90 minutes ago is dated 21:35.
        element(out, "      ", "pubDate", rfc822(now - std::chrono::minutes(item.minutesAgo)));
        out += "    </item>\n";
    }
    out += "  </channel>\n</rss>\n";
    return out;
}

// Each step runs only while error is clear, so the exception names the first failure.
NewsFeedServer::NewsFeedServer(asio::io_context& io, const tcp::endpoint& at, NewsFeedSettings feed, Log log)
    : acceptor_(io), feed_(std::make_shared<const NewsFeedSettings>(std::move(feed))), log_(std::move(log)) {
    if (!at.address().is_loopback())
        throw std::runtime_error("the news feed serves the loopback interface only");
    std::error_code error;
    acceptor_.open(at.protocol(), error);
    if (!error)
        acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error)
        acceptor_.bind(at, error);
    if (!error)
        acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        throw std::runtime_error("cannot listen for the news feed on " + at.address().to_string() + ":" +
                                 std::to_string(at.port()) + ": " + error.message());
    // Read back from the socket, because port 0 in the endpoint lets the system choose a free one.
    port_ = acceptor_.local_endpoint().port();
}

std::string NewsFeedServer::address(const std::string& host) const {
    return "http://" + host + ":" + std::to_string(port_) + kPath;
}

void NewsFeedServer::start() { accept(); }

// The pending accept then completes with operation_aborted, which ends the chain in accept.
void NewsFeedServer::stop() {
    std::error_code ignored;
    acceptor_.close(ignored);
}

// Each handler starts the next accept. It captures this alone, so the server has to exist until
// the handler has run, also after stop. Errors other than the abort are retried while the acceptor
// is open.
void NewsFeedServer::accept() {
    acceptor_.async_accept([this](std::error_code error, tcp::socket socket) {
        if (error) {
            if (error != asio::error::operation_aborted && acceptor_.is_open())
                accept();
            return;
        }
        std::make_shared<Exchange>(std::move(socket), feed_, log_)->start();
        accept();
    });
}

} // namespace quantelo::sim
