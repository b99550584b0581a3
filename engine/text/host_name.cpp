/*
 * Converts a host name through ICU's UTS #46 processing and returns nothing when that fails or
 * leaves an empty name.
 */
#include "text/host_name.h"

#include <unicode/bytestream.h>
#include <unicode/idna.h>

#include <memory>

namespace brindlet::text {

std::optional<std::string> asciiHostName(std::string_view host) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::IDNA> idna(icu::IDNA::createUTS46Instance(UIDNA_DEFAULT, status));
  if (U_FAILURE(status)) return std::nullopt;
  std::string ascii;
  icu::StringByteSink<std::string> sink(&ascii);
  icu::IDNAInfo info;
  idna->nameToASCII_UTF8(icu::StringPiece(host.data(), static_cast<int32_t>(host.size())), sink,
                         info, status);
  // ICU reports faults in the name itself through info and leaves status a success, so both are
  // checked.
  if (U_FAILURE(status) || info.hasErrors() || ascii.empty()) return std::nullopt;
  return ascii;
}

}  // namespace brindlet::text
