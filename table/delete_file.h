// Deleting a file by name; the result is the platform's word on it.
#pragma once

bool deleteFileByName(const char* path);
