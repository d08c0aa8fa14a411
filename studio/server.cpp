#include "server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <list>
#include <memory>

#include "api_response.h"
#include "arriving_body.h"
#include "browser_opening.h"
#include "forge_queue.h"
#include "listening_socket.h"
#include "opener_page.h"
#include "process_limits.h"
#include "request_handler.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

using RequestMessage = http::request<ArrivingBody>;

HttpRequest plainRequestOf(const RequestMessage& message) {
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    for (const auto& field : message) {
        request.headers.push_back(HttpHeader{std::string(field.name_string()), std::string(field.value())});
    }
    request.body = message.body();
    return request;
}

http::response<http::string_body> messageOf(HttpResponse response, unsigned version, bool keepAlive) {
    http::response<http::string_body> message{static_cast<http::status>(response.status), version};
    message.set(http::field::server, "Glyphstudio");
    message.set(http::field::content_type, response.contentType);
    for (const HttpHeader& header : response.headers) message.insert(header.name, header.value);
    message.body() = std::move(response.body);
    message.keep_alive(keepAlive);
    message.prepare_payload();
    return message;
}

struct ConnectionList;

// The most a body's read asks for at once; the buffer is made as large
// before a body of that size is read, since a read takes only the room the
// buffer has: under Wine each read costs a round trip to its server, and
// reads of a few KiB made an upload crawl.
constexpr std::size_t kBodyReadBytes = 64 * 1024;

// One connection: requests read one after the other, each within
// kRequestSeconds, each answered before the next is read.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, StudioState& state, asio::io_context& io, ConnectionList& list)
        : stream_(std::move(socket)), state_(state), io_(io), list_(list) {}
    ~Connection();

    void start();
    void close();

private:
    void readRequest();
    void onHead(beast::error_code error);
    void onRead(beast::error_code error);
    void answerForgeLater(const RequestMessage& message);
    void refuse(int status, const char* why);
    void drain();
    void write(http::response<http::string_body>&& message);
    void onWritten(beast::error_code error);

    beast::tcp_stream stream_;
    StudioState& state_;
    asio::io_context& io_;
    ConnectionList& list_;
    std::list<Connection*>::iterator place_;
    bool listed_ = false;
    beast::flat_buffer buffer_;
    boost::optional<http::request_parser<ArrivingBody>> parser_;
    std::shared_ptr<http::response<http::string_body>> response_;
    bool closeAfterAnswer_ = false;
    bool answersQuit_ = false;
    std::size_t bodyLimit_ = kLargestRequestBody;
    char scrap_[4096];
};

// What the connections share beside the state: the open connections, the
// longest idle first (beyond the cap, or when no descriptor is left for a
// new one, the first of them is closed), and the browser's opener page.
struct ConnectionList {
    std::list<Connection*> idleFirst;
    std::size_t cap = kMostConnections;
    OpenerPage opener;
    ForgeQueue* forges = nullptr;

    void closeLongestIdle() {
        if (!idleFirst.empty()) idleFirst.front()->close();
    }
};

Connection::~Connection() {
    if (listed_) list_.idleFirst.erase(place_);
}

void Connection::start() {
    place_ = list_.idleFirst.insert(list_.idleFirst.end(), this);
    listed_ = true;
    while (list_.idleFirst.size() > list_.cap) list_.closeLongestIdle();
    readRequest();
}

void Connection::readRequest() {
    // Waiting for a request is where idling starts: to the end of the line.
    if (listed_) list_.idleFirst.splice(list_.idleFirst.end(), list_.idleFirst, place_);
    parser_.emplace();
    parser_->header_limit(kLargestRequestHead);
    // The parser compares a Content-Length with the limit as soon as it has
    // the head: the largest any request may have, lowered once the head
    // tells which request it is.
    parser_->body_limit(kLargestFontBody);
    stream_.expires_after(std::chrono::seconds(kRequestSeconds));
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) { self->onHead(error); });
}

// The head decides: a request the access rules refuse is answered before
// a byte of its body is read, and the head tells how large a body it may have.
void Connection::onHead(beast::error_code error) {
    if (error) return onRead(error);
    const auto& head = parser_->get();
    HttpResponse refusal{};
    if (refusedByHead(state_, plainRequestOf(head), refusal)) {
        closeAfterAnswer_ = true;
        return write(messageOf(std::move(refusal), head.version(), false));
    }
    bodyLimit_ = largestBodyOf(std::string(head.method_string()), std::string(head.target()));
    const boost::optional<std::uint64_t> length = parser_->content_length();
    if (length && *length > bodyLimit_) return onRead(http::error::body_limit);
    parser_->body_limit(bodyLimit_);
    if (length && *length >= kBodyReadBytes) buffer_.reserve(buffer_.size() + kBodyReadBytes);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->onRead(error); });
}

void Connection::onRead(beast::error_code error) {
    if (error == http::error::header_limit) return refuse(431, "the request head is larger than 8 KiB");
    if (error == http::error::body_limit) {
        // Also when the head's length was refused before onHead chose the limit.
        const auto& head = parser_->get();
        const std::size_t limit = largestBodyOf(std::string(head.method_string()), std::string(head.target()));
        return refuse(413, limit > kLargestRequestBody ? "the request body is larger than 64 MiB, the largest font upload"
                                                       : "the request body is larger than 1 MiB");
    }
    if (error == http::error::end_of_stream || error == beast::error::timeout || error == asio::error::operation_aborted) {
        return close();
    }
    if (error) return refuse(400, "a malformed request");
    const RequestMessage& message = parser_->get();
    const bool quitBefore = state_.quitRequested;
    HttpResponse response = handleRequest(state_, plainRequestOf(message));
    if (state_.cancelForges) {
        state_.cancelForges = false;
        list_.forges->cancel();
    }
    if (state_.submittedForge) return answerForgeLater(message);
    // Only the answer to the quit ends the program, once it is written: an
    // answer of another connection may still be on its way when it comes.
    answersQuit_ = !quitBefore && state_.quitRequested;
    // The page has loaded: the file that forwarded to it has done its work.
    if (state_.pageOpened) removeOpenerPage(list_.opener);
    // A client refused (no token) or lost gets no connection to keep.
    closeAfterAnswer_ = response.status == 403 || response.status == 404;
    const bool keepAlive = message.keep_alive() && !state_.quitRequested && !closeAfterAnswer_;
    write(messageOf(std::move(response), message.version(), keepAlive));
}

// A forge is drawn off this thread: its answer is written when it comes;
// meanwhile this connection reads nothing more and the others go on.
void Connection::answerForgeLater(const RequestMessage& message) {
    std::shared_ptr<ForgeJob> job = std::move(state_.submittedForge);
    state_.submittedForge.reset();
    const unsigned version = message.version();
    const bool keepAlive = message.keep_alive();
    list_.forges->submit(std::move(job), [self = shared_from_this(), version, keepAlive](HttpResponse answer) {
        if (!self->stream_.socket().is_open()) return;
        self->closeAfterAnswer_ = false;
        self->write(messageOf(std::move(answer), version, keepAlive && !self->state_.quitRequested));
    });
}

// Answers a request that cannot be read on, and closes.
void Connection::refuse(int status, const char* why) {
    closeAfterAnswer_ = true;
    write(messageOf(errorResponse(status, why), 11, false));
}

// What the client still sends is read and dropped until it stops, for at
// most kRequestSeconds in all: a close with unread bytes would reset the
// connection and lose the answer.
void Connection::drain() {
    stream_.async_read_some(asio::buffer(scrap_), [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error) return self->close();
        self->drain();
    });
}

void Connection::write(http::response<http::string_body>&& message) {
    response_ = std::make_shared<http::response<http::string_body>>(std::move(message));
    stream_.expires_after(std::chrono::seconds(kRequestSeconds));
    http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
        self->onWritten(error);
    });
}

void Connection::onWritten(beast::error_code error) {
    const bool keepAlive = response_->keep_alive();
    response_.reset();
    if (answersQuit_) {
        close();
        io_.stop();
        return;
    }
    if (state_.quitRequested) return close();
    if (!error && closeAfterAnswer_) {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(std::chrono::seconds(kRequestSeconds));
        return drain();
    }
    if (error || !keepAlive) return close();
    readRequest();
}

void Connection::close() {
    if (listed_) {
        list_.idleFirst.erase(place_);
        listed_ = false;
    }
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
}

bool meansNoDescriptorLeft(const beast::error_code& error) {
    return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
           error == asio::error::no_memory;
}

class Listener {
public:
    Listener(asio::io_context& io, tcp::acceptor& acceptor, StudioState& state, ConnectionList& connections)
        : io_(io), acceptor_(acceptor), state_(state), connections_(connections) {}

    void accept() {
        acceptor_.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (!error) {
                // An answer goes out at once, not held back for the client's
                // acknowledgement of its head (Nagle's wait, some 40 ms a request).
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                std::make_shared<Connection>(std::move(socket), state_, io_, connections_)->start();
                return accept();
            }
            // No descriptor left: the longest idle connection makes room.
            // The next try waits a little instead of spinning.
            if (meansNoDescriptorLeft(error)) connections_.closeLongestIdle();
            pause_.expires_after(std::chrono::milliseconds(50));
            pause_.async_wait([this](beast::error_code) { accept(); });
        });
    }

private:
    asio::io_context& io_;
    tcp::acceptor& acceptor_;
    StudioState& state_;
    ConnectionList& connections_;
    asio::steady_timer pause_{io_};
};

// As many connections as the descriptors allow beside those the program
// needs for itself, at most kMostConnections.
std::size_t connectionCapOf(std::size_t descriptorLimit) {
    if (descriptorLimit == 0 || descriptorLimit >= kMostConnections + kDescriptorsKept) return kMostConnections;
    return descriptorLimit > kDescriptorsKept + 4 ? descriptorLimit - kDescriptorsKept : 4;
}

}  // namespace

int serve(StudioState& state, unsigned port, bool openBrowser) {
    const std::size_t descriptorLimit = raiseDescriptorLimit();
    // Before the io_context: its handlers hold connections, which leave this list as they go.
    ConnectionList connections;
    connections.cap = connectionCapOf(descriptorLimit);
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    beast::error_code error;
    const tcp::endpoint endpoint{asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)};
    acceptor.open(endpoint.protocol(), error);
    if (!error) allowQuickRebind(acceptor);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        std::fprintf(stderr, "[Error] 127.0.0.1:%u cannot be listened on: %s\n", port, error.message().c_str());
        return 1;
    }
    state.port = acceptor.local_endpoint().port();
    const std::string address = "http://127.0.0.1:" + std::to_string(state.port) + "/?token=" + state.token;
    std::printf("Glyphstudio: %s\n", address.c_str());
    std::printf("Serving the folder %s; stop with Ctrl+C or from the page.\n", state.folder.c_str());
    std::fflush(stdout);
    if (openBrowser) {
        std::string why;
        if (!createOpenerPage(address, connections.opener, why)) {
            std::printf("No page for the browser could be made (%s): open the address above in one.\n", why.c_str());
        } else if (!openFileInBrowser(connections.opener.file)) {
            removeOpenerPage(connections.opener);
            std::printf("No browser could be started: open the address above in one.\n");
        }
        std::fflush(stdout);
    }
    // After the io_context: it goes first, its drawing waited for, while the
    // connections its answers hold can still close.
    ForgeQueue forges{io, state};
    connections.forges = &forges;
    state.forgeElsewhere = true;
    Listener listener{io, acceptor, state, connections};
    listener.accept();
    // A failure inside one connection's handler (out of memory, say) ends
    // only that connection: its handler is gone with it, the rest go on.
    for (;;) {
        try {
            io.run();
            break;
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "[Error] a connection failed: %s\n", failure.what());
        }
    }
    removeOpenerPage(connections.opener);
    return 0;
}
