#pragma once
// The outside services an action may use. The composition root builds one set and the engine
// hands it to every action it carries out (ActionContext::services); tests hand in fakes the
// same way. Nothing reaches these services any other way.
#include <functional>
#include <memory>

#include "base/time.h"
#include "http/http_client.h"
#include "process/process_runner.h"

namespace brindlet {

struct Services {
  std::shared_ptr<ProcessRunner> processes;
  std::shared_ptr<HttpClient> http;
  // The current time, where a run or an action needs it.
  std::function<Timestamp()> clock;
};

}  // namespace brindlet
