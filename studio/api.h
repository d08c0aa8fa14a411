// The handlers of the interface's requests, each from what the request gives
// to its answer. They work in the working folder, the game folder.
#pragma once
#include <boost/json/object.hpp>
#include <string>
#include <vector>


#include "http_exchange.h"
#include "studio_state.h"

HttpResponse folderResponse(StudioState& state);
HttpResponse readTableResponse(const std::string& name);
HttpResponse writeTableResponse(const std::string& body);
HttpResponse liveResponse();

// font: 0 BANK, 1 PAGER, 2 HEADING.
HttpResponse textureResponse(StudioState& state, int font);
HttpResponse previewResponse(StudioState& state, const std::string& body);
HttpResponse suggestResponse(StudioState& state, const std::string& body);

// The Forge panel's requests (api_forge.cpp): PUT /api/font, POST /api/forge,
// GET /api/draft/ID/texture/FONT.png, POST /api/draft/ID/save.
HttpResponse fontUploadResponse(const std::string& name, const std::string& body);
HttpResponse forgeResponse(StudioState& state, const std::string& body);
HttpResponse draftResponse(StudioState& state, const std::string& method, const std::string& path, const std::string& body);

// The fonts in the folder and in its fonts/: .ttf, .otf or .ttc files of at
// most 64 MiB, as "NAME" or "fonts/NAME".
std::vector<std::string> fontFilesInFolder();

HttpResponse readExecutableResponse(const std::string& body);
HttpResponse writeExecutableResponse(const std::string& body);

// The names of the tables in the folder: regular files that the NAME rule
// accepts, of at most 1 MiB, in which the table text reader finds a value.
std::vector<std::string> tableTextsInFolder();

