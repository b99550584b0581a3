#pragma once
// What this computer and its user are called, as people see it. Bytes that are not UTF-8 (a
// name written in an older encoding) come out as U+FFFD.
#include <optional>
#include <string>
#include <string_view>

namespace brindlet {

// The computer's pretty name (PRETTY_HOSTNAME of /etc/machine-info), else its host name; empty
// text when neither is known.
std::string computerName();
// PRETTY_HOSTNAME of a machine-info file's content, its shell quoting undone; nothing when the
// file does not set it or sets it empty.
std::optional<std::string> prettyHostname(std::string_view machineInfo);
// The full name of the user running the program (the account's name field up to its first
// comma), else the login name; empty text when the account is unknown.
std::string userFullName();

}  // namespace brindlet
