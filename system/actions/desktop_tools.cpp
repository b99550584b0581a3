/*
 * Runs the desktop's command-line tools under one shared timeout and turns a failed result into
 * the sentence a step reports.
 */
#include "actions/desktop_tools.h"

#include "text/text.h"

namespace brindlet::SystemItems {

namespace {

constexpr double toolTimeout = 15;

}  // namespace

asio::awaitable<ProcessResult> runTool(const ActionContext& context, std::string path,
                                       std::vector<std::string> arguments) {
  asio::awaitable<ProcessResult> running = context.services->processes->run(
      std::move(path), std::move(arguments), std::nullopt, toolTimeout, std::nullopt, context.cancellation);
  co_return co_await std::move(running);
}

std::string complaintOr(const ProcessResult& result, std::string_view otherwise) {
  // The trimmed reason is only a view, so it's copied on return; a stderr of just "\n" gives the
  // fallback sentence.
  const std::string_view reason = text::trimmedWhitespaceAndNewlines(result.stderr);
  return std::string(reason.empty() ? otherwise : reason);
}

}  // namespace brindlet::SystemItems
