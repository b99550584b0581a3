#pragma once
// How the stores' failed saves are told: once for a run of failures of one file.
#include <functional>
#include <string>

#include "stores/file_saver.h"

namespace brindlet::Composition {

// A save's outcome that tells "Couldn't save <what>: <why>" for the first of a run of failed
// saves of one file, and again only after a save of it has succeeded. Runs on the saver's thread.
FileSaver::Done reportedOnce(std::string what, std::function<void(std::string)> told);

}  // namespace brindlet::Composition
