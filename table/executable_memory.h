// The host memory reads served from a game executable's file, as the Windows
// loader would map it: the build detection then runs over the file, reading
// only the few bytes it probes.
#pragma once
#include "file_bytes.h"
#include "pe_image.h"

// Serves hostMemoryReadable and hostCopyBytes from file through image until
// the next call. Both must outlive the reads.
void serveExecutableAsMemory(FileBytes file, const PeImage& image);

// Nothing is served any more: every range is unreadable.
void stopServingExecutable();
