// Every request's answer, decided without a socket: the access rules (Host,
// Origin, token or cookie), the page's files and the interface's routes.
#pragma once
#include "http_exchange.h"
#include "studio_state.h"

// The answer to request, with the headers every answer carries. POST
// /api/quit sets state.quitRequested.
HttpResponse handleRequest(StudioState& state, const HttpRequest& request);

// The cookie that GET /?token= sets.
std::string tokenCookie(const std::string& token);

// A font's upload, PUT /api/font, may carry up to 64 MiB.
constexpr std::size_t kLargestFontBody = 64u << 20;

// The largest body the request of method and target may carry.
std::size_t largestBodyOf(const std::string& method, const std::string& target);
