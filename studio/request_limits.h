// How large and how slow a request may be: the server reads within these, the
// request handler chooses a body's limit from them.
#pragma once
#include <cstddef>

// Limits of one connection.
constexpr std::size_t kLargestRequestHead = 8 * 1024;
constexpr std::size_t kLargestRequestBody = 1024 * 1024;
constexpr int kRequestSeconds = 10;
