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
// A forge is drawn here, or when state.forgeElsewhere, checked, read and left
// as state.submittedForge, its answer a status of 0: forgeJobResponse gives
// the answer once it is drawn.
HttpResponse forgeResponse(StudioState& state, const std::string& body);
struct ForgeJob;
HttpResponse forgeJobResponse(StudioState& state, ForgeJob& job);
// POST /api/forge/cancel: the forge being drawn and the one waiting, if any,
// are answered kForgeCancelled.
HttpResponse forgeCancelResponse(StudioState& state);
// The answers to a forge cancelled (POST /api/forge/cancel) while drawn or
// waiting, and to one waiting when a newer one came.
constexpr const char* kForgeCancelled = "the drawing was cancelled; nothing was drawn";
constexpr const char* kForgeReplaced = "replaced by a newer drawing: only the newest one asked for is drawn after the one being drawn";
HttpResponse draftResponse(StudioState& state, const std::string& method, const std::string& path, const std::string& body);

// The fonts in the folder and in its fonts/: .ttf, .otf or .ttc files of at
// most 64 MiB, as "NAME" or "fonts/NAME".
std::vector<std::string> fontFilesInFolder();

HttpResponse readExecutableResponse(const std::string& body);
HttpResponse writeExecutableResponse(const std::string& body);

// The names of the tables in the folder: regular files that the NAME rule
// accepts, of at most 1 MiB, in which the table text reader finds a value.
std::vector<std::string> tableTextsInFolder();

