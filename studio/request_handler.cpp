#include "request_handler.h"

#include <cstring>
#include <exception>
#include <new>
#include <utility>
#include <string>
#include <vector>

#include "api.h"
#include "api_texts.h"
#include "api_gxt_save.h"
#include "api_maps.h"
#include "api_response.h"
#include "file_opening.h"
#include "font_faces.h"
#include "request_target.h"
#include "request_limits.h"
#include "web_files.h"

namespace {

constexpr const char* kTokenHeader = "X-Glyphstudio-Token";
constexpr const char* kCookieName = "glyphstudio";
// A page left open from an earlier start of the program carries that start's token.
constexpr const char* kWrongToken = "the token is wrong: open the address Glyphstudio printed at its latest start";
constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; object-src 'none'; base-uri 'none'; frame-ancestors 'none'; form-action 'none'";

// Compares every character, so the time taken tells nothing of the token.
bool isToken(const StudioState& state, const std::string& text) {
    // The loop indexes both strings by one counter, so their lengths must agree first.
    if (text.size() != state.token.size()) return false;
    // Collects every differing bit: 'a' against 'c' leaves 2, and no later character can clear it.
    unsigned difference = 0;
    for (std::size_t i = 0; i < text.size(); ++i) difference |= static_cast<unsigned char>(text[i] ^ state.token[i]);
    return difference == 0;
}

// Only the loopback names with our port: another name is a page of some
// other site whose name was made to point at 127.0.0.1.
bool hostIsOurs(const StudioState& state, const HttpRequest& request) {
    const std::vector<const std::string*> hosts = headerValues(request, "Host");
    // A missing or repeated Host is refused, as it would not be clear which one counts.
    if (hosts.size() != 1) return false;
    // The port is part of the comparison: with port 8080, "localhost:8080" passes and plain
    // "localhost" does not.
    const std::string port = ":" + std::to_string(state.port);
    return equalsIgnoringCase(*hosts[0], ("127.0.0.1" + port).c_str()) ||
           equalsIgnoringCase(*hosts[0], ("localhost" + port).c_str());
}

bool originIsOurs(const StudioState& state, const HttpRequest& request) {
    const std::vector<const std::string*> origins = headerValues(request, "Origin");
    // A request without an Origin passes here, but decide still asks it for the token.
    if (origins.empty()) return true;
    if (origins.size() != 1) return false;
    const std::string port = ":" + std::to_string(state.port);
    return equalsIgnoringCase(*origins[0], ("http://127.0.0.1" + port).c_str()) ||
           equalsIgnoringCase(*origins[0], ("http://localhost" + port).c_str());
}

// The tokens a request offers: its token headers and the values of its cookies of our name.
std::vector<std::string> offeredTokens(const HttpRequest& request) {
    std::vector<std::string> tokens;
    for (const std::string* value : headerValues(request, kTokenHeader)) tokens.push_back(*value);
    for (const std::string* cookies : headerValues(request, "Cookie")) {
        // Walks the pairs between semicolons: in "a=1; glyphstudio=abc" the first ends at 3, the
        // next starts at 4, its space is skipped, and "abc" is collected.
        std::size_t at = 0;
        while (at < cookies->size()) {
            std::size_t end = cookies->find(';', at);
            if (end == std::string::npos) end = cookies->size();
            std::size_t start = at;
            while (start < end && (*cookies)[start] == ' ') ++start;
            const std::string pair = cookies->substr(start, end - start);
            const std::size_t equals = pair.find('=');
            // The whole name before the first '=' must match, so "glyphstudio2=x" is passed over;
            // a later '=' belongs to the value.
            if (equals != std::string::npos && pair.compare(0, equals, kCookieName) == 0) {
                tokens.push_back(pair.substr(equals + 1));
            }
            // Steps past the semicolon; after the last pair this lies beyond the size and ends the
            // loop.
            at = end + 1;
        }
    }
    return tokens;
}

// One right token is enough, so an outdated cookie does no harm beside a right header.
bool carriesToken(const StudioState& state, const std::vector<std::string>& offered) {
    for (const std::string& token : offered) {
        if (isToken(state, token)) return true;
    }
    return false;
}

HttpResponse webFileResponse(const char* name) {
    const WebFile* file = findWebFile(name);
    if (file == nullptr) return errorResponse(404, std::string("no such file: /") + name);
    // Built with an explicit size, so zero bytes in a binary file do not cut it short.
    return HttpResponse{200, file->contentType, {}, std::string(reinterpret_cast<const char*>(file->bytes), file->size)};
}

// The font a texture path names: "/api/texture/bank.png".
int textureFontOf(const std::string& path) {
    const std::string prefix = "/api/texture/";
    if (path.compare(0, prefix.size(), prefix) != 0) return -1;
    // The ids index kFontFaces; an unknown name gives -1, and route then ends in its 404.
    for (int id = 0; id < 3; ++id) {
        if (path.substr(prefix.size()) == std::string(kFontFaces[id].option) + ".png") return id;
    }
    return -1;
}

HttpResponse route(StudioState& state, const HttpRequest& request, const RequestTarget& target) {
    const std::string& path = target.path;
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    // Without a descriptor to be had every file would read as missing.
    if (path.compare(0, 5, "/api/") == 0 && path != "/api/quit") {
        std::string why;
        if (!aFileCanBeOpened(why)) return errorResponse(503, "no file can be opened now: " + why);
    }
    if (get && path == "/api/folder") return folderResponse(state);
    if (get && path == "/api/table") {
        const std::string* file = queryValue(target, "file");
        if (file == nullptr) return errorResponse(400, "?file=NAME is missing");
        return readTableResponse(*file);
    }
    if (post && path == "/api/table") return writeTableResponse(request.body);
    if (get && path == "/api/gxt") {
        const std::string* file = queryValue(target, "file");
        if (file == nullptr) return errorResponse(400, "?file=NAME is missing");
        return gxtResponse(*file);
    }
    if (post && path == "/api/gxt") return writeGxtResponse(request.body);
    if (get && path == "/api/map") {
        const std::string* name = queryValue(target, "name");
        if (name == nullptr) return errorResponse(400, "?name=NAME is missing");
        return mapResponse(state, *name);
    }
    if (post && path == "/api/map") return writeMapResponse(request.body);
    if (post && path == "/api/layout") return layoutResponse(request.body);
    if (post && path == "/api/check") return textCheckResponse(state, request.body);
    if (get && textureFontOf(path) >= 0) return textureResponse(state, textureFontOf(path));
    if (post && path == "/api/preview") return previewResponse(state, request.body);
    if (post && path == "/api/suggest") return suggestResponse(state, request.body);
    if (post && path == "/api/executable/read") return readExecutableResponse(request.body);
    if (post && path == "/api/executable/write") return writeExecutableResponse(request.body);
    if (get && path == "/api/live") return liveResponse();
    if (post && path == "/api/forge") return forgeResponse(state, request.body);
    if (post && path == "/api/forge/cancel") return forgeCancelResponse(state);
    if (request.method == "PUT" && path == "/api/font") {
        const std::string* name = queryValue(target, "name");
        if (name == nullptr) return errorResponse(400, "?name=NAME is missing");
        return fontUploadResponse(*name, request.body);
    }
    if (path.compare(0, 11, "/api/draft/") == 0) return draftResponse(state, request.method, path, request.body);
    if (post && path == "/api/quit") {
        state.quitRequested = true;
        return HttpResponse{200, "application/json; charset=utf-8", {}, "{\"quit\":true}"};
    }
    if (get && path == "/") return webFileResponse("index.html");
    if (get && path.size() > 1 && path.compare(0, 5, "/api/") != 0) return webFileResponse(path.c_str() + 1);
    return errorResponse(404, "no such request: " + request.method + " " + path);
}

// The access rules, which the head alone decides: Host, Origin and the
// token (or the address with it that hands the page its cookie). False when
// the request may go on; else refusal holds the 403. A target that cannot
// be parsed goes on, to be answered 400.
bool refusedAccess(StudioState& state, const HttpRequest& request, HttpResponse& refusal) {
    if (!hostIsOurs(state, request)) {
        refusal = errorResponse(403, "the Host header must be 127.0.0.1 or localhost with the port");
        return true;
    }
    if (request.method != "GET" && !originIsOurs(state, request)) {
        refusal = errorResponse(403, "a request from another site");
        return true;
    }
    RequestTarget target;
    if (!parseRequestTarget(request.target, target)) return false;
    const std::string* token = queryValue(target, "token");
    if (request.method == "GET" && target.path == "/" && token != nullptr) {
        if (isToken(state, *token)) return false;
        refusal = errorResponse(403, kWrongToken);
        return true;
    }
    const std::vector<std::string> offered = offeredTokens(request);
    if (offered.empty()) {
        refusal = errorResponse(403, "the token is missing: open the address Glyphstudio printed");
        return true;
    }
    if (carriesToken(state, offered)) return false;
    refusal = errorResponse(403, kWrongToken);
    return true;
}

HttpResponse decide(StudioState& state, const HttpRequest& request) {
    HttpResponse refusal{};
    if (refusedAccess(state, request, refusal)) return refusal;
    RequestTarget target;
    if (!parseRequestTarget(request.target, target)) return errorResponse(400, "a %-escape in the address is broken");
    // The address the program prints: it hands the page its cookie.
    if (request.method == "GET" && target.path == "/" && queryValue(target, "token") != nullptr) {
        state.pageOpened = true;
        HttpResponse page = webFileResponse("index.html");
        page.headers.push_back(HttpHeader{"Set-Cookie", tokenCookie(state.token)});
        return page;
    }
    return route(state, request, target);
}

// The headers every answer carries.
HttpResponse withCommonHeaders(HttpResponse response) {
    response.headers.push_back(HttpHeader{"X-Content-Type-Options", "nosniff"});
    response.headers.push_back(HttpHeader{"Content-Security-Policy", kContentSecurityPolicy});
    response.headers.push_back(HttpHeader{"Referrer-Policy", "no-referrer"});
    response.headers.push_back(HttpHeader{"Cache-Control", "no-store"});
    return response;
}

}  // namespace

std::string tokenCookie(const std::string& token) {
    return std::string(kCookieName) + "=" + token + "; HttpOnly; SameSite=Strict; Path=/";
}

std::size_t largestBodyOf(const std::string& method, const std::string& target) {
    // Only a font's upload carries more than a table's JSON.
    const bool font = method == "PUT" && target.compare(0, 9, "/api/font") == 0 &&
                      (target.size() == 9 || target[9] == '?');
    return font ? kLargestFontBody : kLargestRequestBody;
}

HttpResponse withHeadersOfEveryAnswer(HttpResponse response) { return withCommonHeaders(std::move(response)); }

HttpResponse handleRequest(StudioState& state, const HttpRequest& request) {
    HttpResponse response{};
    try {
        response = decide(state, request);
    } catch (const std::bad_alloc&) {
        // Said as what it is: this request fails, the program goes on.
        response = errorResponse(503, "out of memory: the request needs more than the program could have now");
    } catch (const std::exception& failure) {
        // Any other failure: this request fails, the program goes on.
        response = HttpResponse{500, "application/json; charset=utf-8", {}, "{\"error\":\"the request failed\"}"};
    }
    return withCommonHeaders(std::move(response));
}

bool refusedByHead(StudioState& state, const HttpRequest& head, HttpResponse& refusal) {
    if (!refusedAccess(state, head, refusal)) return false;
    refusal = withCommonHeaders(std::move(refusal));
    return true;
}
