/*
 * Splits the watcher's report into records and fields and turns each usable record into a
 * dictionary, building the link from the Message-ID on the way.
 */
#include "builtins/helpers/mail_text.h"

#include <cmath>
#include <string>

#include "builtins/helpers/percent_encoding.h"
#include "builtins/helpers/text_pieces.h"
#include "text/text.h"

namespace brindlet::MailParsing {

namespace {

constexpr std::size_t fieldCount = 6;

// The characters an address path allows stay, except "/" and "+": the Message-ID stays one
// piece whoever decodes the address.
constexpr std::string_view keptInMessageID = "-._~!$&'()*,;=:@";

// A count that isn't a finite number becomes 0, so the message is kept rather than dropped for it.
double attachmentCount(std::string_view field) {
  const auto number = text::parseNumber(text::trimmedWhitespaceAndNewlines(field));
  return number && std::isfinite(*number) ? *number : 0;
}

}  // namespace

std::vector<Value::Dict> parse(std::string_view text) {
  std::vector<Value::Dict> messages;
  for (std::string_view piece : splitAt(text, record)) {
    const auto fields = splitAt(piece, unit);
    // Also drops an empty piece left after the last separator. Fields beyond the sixth are
    // ignored.
    if (fields.size() < fieldCount) continue;
    const std::string_view id = text::trimmedWhitespaceAndNewlines(fields[0]);
    if (id.empty()) continue;
    const std::string_view messageID = text::trimmedWhitespaceAndNewlines(fields[1]);
    // %3C and %3E are the encoded angle brackets around a Message-ID. Sender and subject keep
    // their outer spaces, unlike the id and body.
    messages.push_back(Value::Dict{
        {"id", Value(id)},
        {"sender", Value(fields[2])},
        {"subject", Value(fields[3])},
        {"body", Value(text::trimmedWhitespaceAndNewlines(fields[4]))},
        {"attachments", Value(attachmentCount(fields[5]))},
        {"link", Value(messageID.empty()
                           ? std::string()
                           : "message://%3C" + percentEncoded(messageID, keptInMessageID) + "%3E")},
    });
  }
  return messages;
}

}  // namespace brindlet::MailParsing
