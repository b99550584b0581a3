#pragma once
// Reads what the mail watcher's script reports about new messages: per message six fields
// (Mail's id, the Message-ID header, sender, subject, the start of the content, the number
// of attachments) separated by `unit`, each message ended by `record`.
#include <string_view>
#include <vector>

#include "model/value.h"

namespace brindlet::MailParsing {

inline constexpr std::string_view unit = "\x1F";
inline constexpr std::string_view record = "\x1E";

// One dictionary per well-formed message, in order: "id", "sender", "subject", "body",
// "attachments" (a number) and "link" (the address that opens the message in Mail, empty
// without a Message-ID). Malformed records are skipped.
std::vector<Value::Dict> parse(std::string_view text);

}  // namespace brindlet::MailParsing
