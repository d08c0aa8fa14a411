// The socket side: HTTP/1.1 on 127.0.0.1, one thread, asynchronous; each
// request goes to handleRequest.
#pragma once
#include <cstddef>
#include <string>

#include "request_limits.h"
#include "studio_state.h"

// Listens on 127.0.0.1:port (0: a free one the system picks), sets
// state.port, prints the address line, opens it in the browser (through a
// private page that forwards to it) unless told not to, and serves until
// POST /api/quit. It raises the descriptor limit first. The exit status: 0 after
// quit, 1 when the port cannot be had (after an "[Error] " line on standard error).
int serve(StudioState& state, unsigned port, bool openBrowser);

// Open connections at most; with a low descriptor limit, fewer: what it
// leaves beside kDescriptorsKept, which the program needs for itself
// (standard streams, the listener, the event loop, a file a request reads).
constexpr std::size_t kMostConnections = 64;
constexpr std::size_t kDescriptorsKept = 16;
