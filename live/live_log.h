// Glyphlive.log beside the live file: started afresh at each load, one line
// for each thing that happened, kept under 64 KB.
#pragma once

constexpr const char* kLiveLogFile = "Glyphlive.log";

// Empties the log of an earlier load at path (its full path, fixed for the
// life of the plugin). Emptied rather than removed: a log that cannot be
// removed would otherwise grow across runs.
void startLiveLog(const char* path);

// Appends one line (printf-style, at most 511 characters) and CR LF.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void logLive(const char* format, ...);
