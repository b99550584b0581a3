#pragma once
// How the executable hands over to the application module, which it loads from its own folder
// only when this process becomes the running application: the module's one C entry point.
namespace brindlet {

// Runs the application until it quits and gives the exit status. `claimedBus` is the session
// bus connection (an sd_bus*) that owns the application's name, `heldMessages` what it holds
// for the application (a HeldMessages*, bus/application_name.h); `uris` are the links and files
// the program was started with.
using RunApplication = int(void* claimedBus, void* heldMessages, const char* const* uris, int count);

inline constexpr const char* applicationModuleFile = "libbrindlet-app.so";
inline constexpr const char* runApplicationSymbol = "brindletRunApplication";

}  // namespace brindlet
