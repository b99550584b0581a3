#pragma once
// The program's own modules: shared libraries that it loads the first time it needs them (the
// web module, the image module), so that commands which never need them never pay for loading
// what they link. An installed copy keeps them in <prefix>/lib/brindlet; the build keeps them
// beside the executable.
#include <filesystem>
#include <string>

namespace brindlet::ProgramModule {

// The address of `entry` in the program's module `file`: the entry when it is already linked
// in (as in tests), else the module loaded from the program's module folder, never from the
// library path. Throws BrindletError "The <name> couldn't be loaded: <reason>".
void* entry(const std::string& file, const std::string& entry, const std::string& name);

// The running program's module `file`; empty when the program's own path is unknown.
std::filesystem::path path(const std::string& file);

// Where the program at `executable` finds its module `file`: in the installed module folder
// (<prefix>/lib/brindlet beside <prefix>/bin) when that holds it, else beside the executable,
// as in the build. A copy installed over one that kept its modules beside itself still loads
// the ones installed with it.
std::filesystem::path locate(const std::filesystem::path& executable, const std::string& file);

}  // namespace brindlet::ProgramModule
