#pragma once
// A reference's token: its path joined with ".", as pills and summaries look it up.
#include <string>

#include "model/template.h"

namespace brindlet {

inline std::string referenceToken(const Template::Path& path) {
  std::string token;
  for (const std::string& part : path) token += (token.empty() ? "" : ".") + part;
  return token;
}

}  // namespace brindlet
