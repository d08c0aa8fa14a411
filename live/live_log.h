// Glyphlive.log beside the live file: started afresh at each load, one line
// for each thing that happened, kept under 64 KB.
#pragma once

constexpr const char* kLiveLogFile = "Glyphlive.log";

// Removes the log of an earlier load.
void startLiveLog();

// Appends one line (printf-style, at most 511 characters) and CR LF.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void logLive(const char* format, ...);
