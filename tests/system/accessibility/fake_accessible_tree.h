#pragma once
// A scriptable element tree: elements by path, each with a role, labels, states, text and
// children, and a record of the presses.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ports/accessible_tree.h"

namespace brindlet::testing {

struct FakeAccessibleTree : AccessibleTree {
  static constexpr const char* connection = ":1.7";

  struct Node {
    std::optional<AccessibleRole> role = AccessibleRole::other;
    AccessibleLabels labels{};
    std::optional<AccessibleStates> states = AccessibleStates{.enabled = true, .sensitive = true};
    std::optional<std::string> text{};
    std::vector<std::string> children{};
    bool responds = true;
  };

  static AccessibleElement element(const std::string& path) { return {connection, path}; }

  // Adds a node below `parent` (nothing for a top node) and gives it back for more settings.
  Node& add(const std::string& path, const std::string& parent, AccessibleRole role, std::string name = {}) {
    Node& node = nodes[path];
    node.role = role;
    node.labels.name = std::move(name);
    if (!parent.empty()) nodes[parent].children.push_back(path);
    return node;
  }

  asio::awaitable<std::vector<AccessibleApp>> applications() override { co_return apps; }
  asio::awaitable<std::vector<AccessibleElement>> children(AccessibleElement e) override {
    ++childrenAsked;
    std::vector<AccessibleElement> found;
    for (const std::string& child : nodes[e.path].children) found.push_back(element(child));
    co_return found;
  }
  asio::awaitable<std::optional<AccessibleRole>> role(AccessibleElement e) override { co_return nodes[e.path].role; }
  asio::awaitable<std::optional<AccessibleStates>> states(AccessibleElement e) override {
    co_return nodes[e.path].states;
  }
  asio::awaitable<AccessibleLabels> labels(AccessibleElement e) override { co_return nodes[e.path].labels; }
  asio::awaitable<std::optional<std::string>> text(AccessibleElement e) override { co_return nodes[e.path].text; }
  asio::awaitable<bool> press(AccessibleElement e) override {
    pressed.push_back(e.path);
    co_return nodes[e.path].responds;
  }

  std::vector<AccessibleApp> apps;
  std::map<std::string, Node> nodes;
  std::vector<std::string> pressed;
  int childrenAsked = 0;
};

}  // namespace brindlet::testing
