/*
 * Builds the answer for a picture and redirects the shared messageSink into a string while a
 * CaughtMessages lives; the destructor puts the saved sink back, so nested ones must end in
 * reverse order.
 */
#include "api_response.h"

namespace {

void collect(void* context, const char* text) { static_cast<std::string*>(context)->append(text); }

}  // namespace

HttpResponse pngResponse(const std::vector<unsigned char>& png) {
    return HttpResponse{200, "image/png", {}, std::string(png.begin(), png.end())};
}

// The sink keeps the address of text_, so the object must not move.
CaughtMessages::CaughtMessages() : previous_(messageSink) { messageSink = MessageSink{collect, &text_}; }

CaughtMessages::~CaughtMessages() { messageSink = previous_; }

std::string CaughtMessages::text() const {
    std::string text = text_;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}
