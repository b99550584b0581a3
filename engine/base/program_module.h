#pragma once
// The program's own modules: shared libraries beside the executable that it loads the first
// time it needs them (the web module, the image module), so that commands which never need
// them never pay for loading what they link.
#include <string>

namespace brindlet::ProgramModule {

// The address of `entry` in the program's module `file`: the entry when it is already linked
// in (as in tests), else the module loaded from the executable's own folder, never from the
// library path. Throws BrindletError "The <name> couldn't be loaded: <reason>".
void* entry(const std::string& file, const std::string& entry, const std::string& name);

}  // namespace brindlet::ProgramModule
