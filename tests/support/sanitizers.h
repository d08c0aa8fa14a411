// Whether the tests run under AddressSanitizer, which needs more address
// space than the tests' memory limits leave.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLYPH_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GLYPH_UNDER_ASAN 1
#endif
