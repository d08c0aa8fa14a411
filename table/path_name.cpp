/*
 * Cuts a path after its last separator; a trailing separator leaves an empty name.
 */
#include "path_name.h"

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
