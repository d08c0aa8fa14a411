// Glyphstudio's request handling on any request: the input's first line is
// "METHOD TARGET", the lines up to an empty one are headers, the rest is the
// body; its first byte says whether the page's Host and token are added.
// Without the token every answer is 403; every answer carries its protection
// headers, every error is {"error": ...}, every JSON answer parses, and only
// POST /api/quit ends the program.
#include <boost/json/parse.hpp>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "http_exchange.h"
#include "prop_text_writer.h"
#include "request_handler.h"
#include "sample_fonts.h"

namespace {

const char* const kToken = "00112233445566778899aabbccddeeff";
const char* const kKept[] = {"table.txt", "game.exe", "IntrvlAddr.dat", "models"};

// The folder as every input finds it: a table, a target and a dictionary;
// what an earlier input wrote is gone.
void resetFolder() {
    static bool made = false;
    fuzzFolder();
    if (!made) {
        std::filesystem::create_directory("models");
        const std::string txd = makeSampleFontsTxd();
        writeFuzzFile("models/fonts.txd", reinterpret_cast<const std::uint8_t*>(txd.data()), txd.size());
        made = true;
    }
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        bool kept = false;
        for (const char* name : kKept) kept = kept || entry.path().filename() == name;
        if (!kept) std::filesystem::remove_all(entry.path());
    }
    PropTable table{};
    for (FontProps& font : table.font) {
        for (std::uint16_t& width : font.prop) width = 12;
    }
    writePropText("table.txt", "table.txt", tableSourceOf(table));
    const std::string game(8192, 'g');
    writeFuzzFile("game.exe", reinterpret_cast<const std::uint8_t*>(game.data()), game.size());
    const char list[] = "game game.exe 0x100\r\n";
    writeFuzzFile("IntrvlAddr.dat", reinterpret_cast<const std::uint8_t*>(list), sizeof list - 1);
}

std::string lineAt(const std::string& text, std::size_t& at) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    return line;
}

bool hasHeader(const HttpResponse& response, const char* name) {
    for (const HttpHeader& header : response.headers) {
        if (equalsIgnoringCase(header.name, name)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    resetFolder();
    const bool withToken = (data[0] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    HttpRequest request;
    std::size_t at = 0;
    const std::string first = lineAt(text, at);
    const std::size_t space = first.find(' ');
    request.method = first.substr(0, space);
    request.target = space == std::string::npos ? "/" : first.substr(space + 1);
    while (at < text.size()) {
        const std::string line = lineAt(text, at);
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        request.headers.push_back(HttpHeader{line.substr(0, colon), colon == std::string::npos ? "" : line.substr(colon + 1)});
    }
    if (at < text.size()) request.body = text.substr(at);
    if (withToken) {
        request.headers.push_back(HttpHeader{"Host", "127.0.0.1:4711"});
        request.headers.push_back(HttpHeader{"X-Glyphstudio-Token", kToken});
    }

    StudioState state{};
    state.token = kToken;
    state.port = 4711;
    state.folder = fuzzFolder();
    const HttpResponse response = handleRequest(state, request);

    if (!withToken && response.status != 403) {
        // Only a request that carries the token by its own lines may pass.
        bool carries = false;
        for (const HttpHeader& header : request.headers) carries = carries || header.value.find(kToken) != std::string::npos;
        carries = carries || request.target.find(kToken) != std::string::npos;
        if (!carries) propertyFailed("a request without the token was let through");
    }
    if (response.status == 500) propertyFailed("a request failed inside");
    if (!hasHeader(response, "X-Content-Type-Options") || !hasHeader(response, "Content-Security-Policy")) {
        propertyFailed("an answer without its protection headers");
    }
    if (response.status != 200 && response.body.rfind("{\"error\":\"", 0) != 0) propertyFailed("an error that is no {\"error\"}");
    if (response.contentType.rfind("application/json", 0) == 0) {
        boost::system::error_code error;
        boost::json::parse(response.body, error);
        if (error) propertyFailed("a JSON answer that does not parse");
    }
    if (state.quitRequested && !(request.method == "POST" && response.status == 200)) propertyFailed("an unasked quit");
    return 0;
}
