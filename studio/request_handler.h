// Every request's answer, decided without a socket: the access rules (Host,
// Origin, token or cookie), the page's files and the interface's routes.
#pragma once
#include "forge_in_memory.h"
#include "http_exchange.h"
#include "studio_state.h"

// The answer to request, with the headers every answer carries. POST
// /api/quit sets state.quitRequested.
HttpResponse handleRequest(StudioState& state, const HttpRequest& request);

// The access rules decided from a request's head alone (its body may be
// empty, not yet read): true, with the 403 to answer, for a request refused
// by Host, Origin or token. The server asks this before reading a body.
bool refusedByHead(StudioState& state, const HttpRequest& head, HttpResponse& refusal);

// The headers every answer carries added to one given later (a forge's,
// drawn off the serving thread).
HttpResponse withHeadersOfEveryAnswer(HttpResponse response);

// The cookie that GET /?token= sets.
std::string tokenCookie(const std::string& token);

// A font's upload, PUT /api/font, may carry a font as large as Glyphforge reads.
constexpr std::size_t kLargestFontBody = kLargestFontFile;

// The largest body the request of method and target may carry.
std::size_t largestBodyOf(const std::string& method, const std::string& target);
