#include "load_time_export.h"

#include "host_memory.h"
#include "prop_table.h"
#include "prop_text_writer.h"

namespace {

std::uint16_t readGameValue(const void* context, std::size_t byteOffset) {
    return hostReadValue16(*static_cast<const std::uintptr_t*>(context) + byteOffset);
}

}  // namespace

TableSource gameMemorySource(const std::uintptr_t& address) { return TableSource{readGameValue, &address}; }

bool exportTableAt(std::uintptr_t address, const char* path) {
    if (address == 0 || !hostMemoryReadable(address, kPropTableBytes)) return false;
    return writePropText(path, kLoadTimeExportFile, gameMemorySource(address));
}
