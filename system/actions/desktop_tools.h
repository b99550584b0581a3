#pragma once
// The desktop's command-line tools as the steps run them: one timeout for all, and a tool's own
// complaint as the step's failure.
#include <string>
#include <string_view>
#include <vector>

#include <asio/awaitable.hpp>

#include "catalogue/definition.h"
#include "process/process_runner.h"

namespace brindlet::SystemItems {

// Runs the tool; gives its result whatever its status.
asio::awaitable<ProcessResult> runTool(const ActionContext& context, std::string path,
                                       std::vector<std::string> arguments);

// What the tool said on its error output, or the sentence when it said nothing.
std::string complaintOr(const ProcessResult& result, std::string_view otherwise);

}  // namespace brindlet::SystemItems
