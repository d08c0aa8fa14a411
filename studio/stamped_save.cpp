#include "stamped_save.h"

#include "api_response.h"
#include "content_stamp.h"
#include "file_access.h"
#include "file_backup.h"
#include "whole_file.h"

bool stampOfRequest(const boost::json::value* stamp, HttpResponse& refusal) {
    if (stamp != nullptr && (stamp->is_null() || stamp->is_string())) return true;
    refusal = errorResponse(400, "\"stamp\" must be the stamp the file was read with, or null for a new file");
    return false;
}

bool saveStamped(const std::string& path, const boost::json::value& stamp, const std::string& bytes,
                 std::string& backup, HttpResponse& refusal) {
    backup.clear();
    std::string why;
    // Compared just before the write: a file changed on disk is never overwritten.
    if (stamp.is_null()) {
        if (pathExists(path.c_str())) {
            refusal = errorResponse(409, path + " exists already");
            return false;
        }
    } else {
        std::string current;
        if (readWholeFile(path.c_str(), kLargestStampedFile, current) != WholeFileRead::read) {
            refusal = errorResponse(409, path + " is no longer there to be replaced");
            return false;
        }
        if (stampOfBytes(current) != std::string(stamp.get_string())) {
            refusal = errorResponse(409, path + " changed on disk since it was read");
            return false;
        }
        if (!keepBackup(path, current, backup, why)) {
            refusal = errorResponse(400, "[Error] " + why + "; nothing was written");
            return false;
        }
    }
    if (!writeWholeFile(path.c_str(), bytes.data(), bytes.size(), why)) {
        refusal = errorResponse(400, "[Error] " + path + " could not be written in full: " + why);
        return false;
    }
    return true;
}
