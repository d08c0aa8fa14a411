// Forges drawn off the thread that serves requests, one at a time: the one
// being drawn and the newest one asked for after it. A forge waiting when a
// newer one comes is answered that it was replaced; a cancel ends the one
// being drawn at its next glyph and answers the waiting one. Each answer is
// given on the serving thread, which polls the drawing's end.
#pragma once
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <functional>
#include <memory>

#include "forge_job.h"
#include "http_exchange.h"
#include "studio_state.h"
#include "work_thread.h"

using ForgeAnswer = std::function<void(HttpResponse)>;

class ForgeQueue {
public:
    ForgeQueue(boost::asio::io_context& io, StudioState& state) : state_(state), timer_(io) {}
    ForgeQueue(const ForgeQueue&) = delete;
    ForgeQueue& operator=(const ForgeQueue&) = delete;
    // A drawing still running is cancelled and waited for.
    ~ForgeQueue();

    // The job drawn when the one being drawn is done; answer is called with
    // its answer (the headers of every answer added).
    void submit(std::shared_ptr<ForgeJob> job, ForgeAnswer answer);
    void cancel();

private:
    struct Entry {
        std::shared_ptr<ForgeJob> job;
        ForgeAnswer answer;
    };
    void startNext();
    void waitForEnd();
    void finish();

    StudioState& state_;
    boost::asio::steady_timer timer_;
    Entry running_, waiting_;
    WorkThread thread_;
};
