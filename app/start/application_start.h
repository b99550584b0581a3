#pragma once
// Starting the application when the program is given no command: at most one copy runs for
// this user. The copy that claims the application's bus name loads the application module and
// runs it; a copy that can't hands its links and files to the running one and quits.
#include <string>
#include <vector>

namespace brindlet::ApplicationStart {

// The exit status of the whole process.
int run(const std::vector<std::string>& arguments);

// The arguments as the links to hand over: links as they are, existing files as file links,
// anything else (options the desktop adds) left out.
std::vector<std::string> links(const std::vector<std::string>& arguments);

// "Brindlet is already running from <where>, so this copy quits." and a line break.
std::string alreadyRunning(const std::string& where);

}  // namespace brindlet::ApplicationStart
