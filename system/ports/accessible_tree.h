#pragma once
// Other apps' user interfaces as the desktop's accessibility service shows them: one tree of
// elements per app, each element with a role, a few labels and states, and perhaps text and an
// action. Every call asks the app it belongs to and waits at most a few seconds for the answer.
#include <asio/awaitable.hpp>
#include <optional>
#include <string>
#include <vector>

namespace brindlet {

// An element of some app's tree: the app's connection and the element's object there.
struct AccessibleElement {
  std::string connection;
  std::string path;

  friend bool operator==(const AccessibleElement&, const AccessibleElement&) = default;
};

// The roles these steps tell apart; every other role is `other`.
enum class AccessibleRole {
  other,
  frame,
  window,
  dialog,
  menuBar,
  menu,
  popupMenu,
  menuItem,
  pushButton,
  toggleButton,
  checkBox,
  radioButton,
  comboBox,
  link,
  pushButtonMenu,
  label,
  staticText,
  entry,
  text,
  paragraph,
};

struct AccessibleStates {
  bool active = false;
  bool enabled = false;
  bool sensitive = false;
};

// What an element is called: its name, its description and its help text (empty when absent).
struct AccessibleLabels {
  std::string name;
  std::string description;
  std::string help;
};

// An app that shows its tree, with the process its connection belongs to (0 when unknown).
struct AccessibleApp {
  AccessibleElement element;
  int pid = 0;
};

class AccessibleTree {
 public:
  virtual ~AccessibleTree() = default;
  // The apps registered with the accessibility service, in its order. Throws BrindletError
  // with one sentence when the service can't be reached.
  virtual asio::awaitable<std::vector<AccessibleApp>> applications() = 0;
  // The readings below give nothing (or an empty list, or false) for what can't be read.
  virtual asio::awaitable<std::vector<AccessibleElement>> children(AccessibleElement element) = 0;
  virtual asio::awaitable<std::optional<AccessibleRole>> role(AccessibleElement element) = 0;
  virtual asio::awaitable<std::optional<AccessibleStates>> states(AccessibleElement element) = 0;
  virtual asio::awaitable<AccessibleLabels> labels(AccessibleElement element) = 0;
  // The element's whole text, when it holds text.
  virtual asio::awaitable<std::optional<std::string>> text(AccessibleElement element) = 0;
  // Carries out the element's first action (a press); whether the app did.
  virtual asio::awaitable<bool> press(AccessibleElement element) = 0;
};

}  // namespace brindlet
