/*
 * Builds a click from two sources and turns it back into texts. Settings go through fromChoice,
 * which throws a message for the user when the chosen target is unusable; texts that travelled
 * with a notification go through fromUserInfo, which falls back to nothing instead. The words
 * "file", "link" and "macro" tie the picker, both readers and userInfo together, so a change to
 * one has to be made in all of them.
 */
#include "notify/notification_click.h"

#include <optional>

#include "base/brindlet_error.h"
#include "text/text.h"
#include "text/url.h"

namespace brindlet {

namespace {

// A link counts when the engine's URL reader reads it with a scheme.
bool isWholeAddress(std::string_view text) {
  const std::optional<Url> url = Url::parse(text);
  return url && url->hasScheme();
}

}  // namespace

NotificationClick NotificationClick::fromChoice(std::string_view choice, std::string_view path,
                                                std::string_view link, std::string_view macro) {
  // Only the text that belongs to the choice is read, so a bad link left in the settings doesn't
  // matter when "file" is chosen.
  if (choice == "file") {
    // Line breaks at the ends are kept, unlike for a link, since a file name may contain them.
    const std::string_view trimmed = text::trimmedSpacesAndTabs(path);
    if (trimmed.empty()) throw BrindletError::message("Choose the file or folder to open when it's clicked");
    return NotificationClick(Open{std::string(trimmed)});
  }
  if (choice == "link") {
    const std::string trimmed(text::trimmedWhitespaceAndNewlines(link));
    if (!isWholeAddress(trimmed)) {
      throw BrindletError::message("\u201C" + trimmed +
                                   "\u201D isn't a whole web address, such as https://example.com");
    }
    return NotificationClick(Link{trimmed});
  }
  if (choice == "macro") {
    const std::optional<Uuid> id = Uuid::parse(macro);
    if (!id) throw BrindletError::message("Choose the macro to run when it's clicked");
    return NotificationClick(RunMacro{*id});
  }
  return NotificationClick();
}

NotificationClick NotificationClick::fromUserInfo(const std::map<std::string, std::string>& userInfo) {
  const auto click = userInfo.find("click");
  if (click == userInfo.end()) return NotificationClick();
  const auto found = userInfo.find("target");
  const std::string target = found == userInfo.end() ? std::string() : found->second;
  if (click->second == "file") return NotificationClick(Open{target});
  if (click->second == "link") {
    // Checked again here because the texts come from outside this class and may not have passed
    // through fromChoice.
    return isWholeAddress(target) ? NotificationClick(Link{target}) : NotificationClick();
  }
  if (click->second == "macro") {
    const std::optional<Uuid> id = Uuid::parse(target);
    return id ? NotificationClick(RunMacro{*id}) : NotificationClick();
  }
  return NotificationClick();
}

const std::vector<Choice>& NotificationClick::choices() {
  // The value "nothing" matches no branch in fromChoice and so reaches its default, an empty
  // click.
  static const std::vector<Choice> list{{.value = "nothing", .label = "Nothing"},
                                        {.value = "file", .label = "Open a file or folder"},
                                        {.value = "link", .label = "Open a link"},
                                        {.value = "macro", .label = "Run a macro"}};
  return list;
}

std::map<std::string, std::string> NotificationClick::userInfo() const {
  // One overload for each alternative of Action: a new alternative won't compile in the visit
  // until it has its texts here. An Open with the path "/tmp/a.txt" gives click "file" and target
  // "/tmp/a.txt", which fromUserInfo reads back as an equal click.
  struct Texts {
    std::map<std::string, std::string> operator()(const Open& open) const {
      return {{"click", "file"}, {"target", open.path}};
    }
    std::map<std::string, std::string> operator()(const Link& link) const {
      return {{"click", "link"}, {"target", link.url}};
    }
    std::map<std::string, std::string> operator()(const RunMacro& macro) const {
      return {{"click", "macro"}, {"target", macro.id.string()}};
    }
    std::map<std::string, std::string> operator()(const Nothing&) const { return {}; }
  };
  return std::visit(Texts{}, action_);
}

}  // namespace brindlet
