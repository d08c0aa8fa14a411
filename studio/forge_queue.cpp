#include "forge_queue.h"

#include <chrono>
#include <new>
#include <utility>

#include "api.h"
#include "api_response.h"
#include "request_handler.h"

namespace {

// How often the serving thread looks whether the drawing is done.
constexpr std::chrono::milliseconds kPollInterval{10};

void drawOnThread(void* job) { drawForgeJob(*static_cast<ForgeJob*>(job)); }

}  // namespace

ForgeQueue::~ForgeQueue() {
    if (running_.job) running_.job->cancelled.store(true);
    joinWorkThread(thread_);
}

void ForgeQueue::submit(std::shared_ptr<ForgeJob> job, ForgeAnswer answer) {
    if (waiting_.job) {
        Entry replaced = std::move(waiting_);
        waiting_ = Entry{};
        replaced.answer(withHeadersOfEveryAnswer(errorResponse(409, kForgeReplaced)));
    }
    waiting_ = Entry{std::move(job), std::move(answer)};
    if (!running_.job) startNext();
}

void ForgeQueue::cancel() {
    if (running_.job) running_.job->cancelled.store(true);
    if (waiting_.job) {
        Entry cancelled = std::move(waiting_);
        waiting_ = Entry{};
        cancelled.answer(withHeadersOfEveryAnswer(errorResponse(409, kForgeCancelled)));
    }
}

void ForgeQueue::startNext() {
    if (!waiting_.job) return;
    running_ = std::move(waiting_);
    waiting_ = Entry{};
    // Without a thread to be had, it is drawn here, as it would be without one.
    if (!startWorkThread(thread_, drawOnThread, running_.job.get())) drawForgeJob(*running_.job);
    waitForEnd();
}

void ForgeQueue::waitForEnd() {
    timer_.expires_after(kPollInterval);
    timer_.async_wait([this](const boost::system::error_code& error) {
        if (error) return;
        if (!running_.job->finished.load()) return waitForEnd();
        finish();
    });
}

void ForgeQueue::finish() {
    joinWorkThread(thread_);
    Entry done = std::move(running_);
    running_ = Entry{};
    HttpResponse response{};
    try {
        response = forgeJobResponse(state_, *done.job);
    } catch (const std::bad_alloc&) {
        response = errorResponse(503, "out of memory: the request needs more than the program could have now");
    }
    done.job.reset();
    done.answer(withHeadersOfEveryAnswer(std::move(response)));
    startNext();
}
