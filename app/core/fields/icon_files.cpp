/*
 * Hands an icon's path to AtomicFile::read with largestIcon as the limit.
 */
#include "core/fields/icon_files.h"

#include "base/atomic_file.h"

namespace brindlet::IconFiles {

std::optional<std::string> read(const std::string& path) { return AtomicFile::read(path, largestIcon); }

}  // namespace brindlet::IconFiles
