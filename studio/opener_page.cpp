#include "opener_page.h"

#include <cstdio>

std::string openerPageText(const std::string& address) {
    // The address is ours: digits, letters, ':', '/', '?', '=' only.
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta http-equiv=\"refresh\" content=\"0; url=" + address + "\">"
           "<title>Glyphstudio</title></head>\n<body><p><a href=\"" + address +
           "\">Open Glyphstudio</a></p></body></html>\n";
}

std::string fileAddressOf(const std::string& path) {
    std::string address = "file://";
    // A Windows path "C:\x" becomes "file:///C:/x".
    if (!path.empty() && path[0] != '/') address += '/';
    for (char c : path) {
        // Unsigned, so that a byte above 127 prints as two digits: 0xE9 gives %E9, not a
        // sign-extended FFFFFFE9.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            address += '/';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                   c == '_' || c == '.' || c == '~' || c == ':') {
            address += c;
        } else {
            // Room for '%', two hex digits and the terminating null.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            address += escaped;
        }
    }
    return address;
}
