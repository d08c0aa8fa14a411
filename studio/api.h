// The handlers of the interface's requests, each from what the request gives
// to its answer. They work in the working folder, the game folder.
#pragma once
#include <string>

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

HttpResponse readExecutableResponse(const std::string& body);
HttpResponse writeExecutableResponse(const std::string& body);

// The names of the tables in the folder: regular files that the NAME rule
// accepts, of at most 1 MiB, in which the table text reader finds a value.
std::vector<std::string> tableTextsInFolder();

// Tables and maps are regular files directly in the folder, never links to
// elsewhere: false, with the answer, unless name is one that can be opened.
// absentStatus and absentMessage answer a name that is none; a file that is
// there but cannot be opened (no descriptors left, no permission) is a 503
// with the system's reason.
bool isFolderFile(const std::string& name, HttpResponse& refusal, int absentStatus, const std::string& absentMessage);
