#pragma once
// The engine's error: every failure a person reads is one of these, and its description is
// the sentence shown to them.
#include <exception>
#include <string>
#include <string_view>

namespace brindlet {

class BrindletError : public std::exception {
 public:
  enum class Case { unresolvedReference, conversion, missingParameter, unknownType, message };

  static BrindletError unresolvedReference(std::string name) {
    return BrindletError(Case::unresolvedReference, std::move(name));
  }
  static BrindletError conversion(std::string value, std::string to) {
    return BrindletError(Case::conversion, std::move(value), std::move(to));
  }
  static BrindletError missingParameter(std::string key) {
    return BrindletError(Case::missingParameter, std::move(key));
  }
  static BrindletError unknownType(std::string type) {
    return BrindletError(Case::unknownType, std::move(type));
  }
  static BrindletError message(std::string text) {
    return BrindletError(Case::message, std::move(text));
  }

  Case errorCase() const { return case_; }
  // The payload: the reference, the value text, the key, the type or the sentence.
  const std::string& payload() const { return payload_; }
  // The wanted kind of a conversion ("a number", "true/false", "a whole number").
  const std::string& to() const { return to_; }

  const std::string& description() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

  friend bool operator==(const BrindletError& a, const BrindletError& b) {
    return a.case_ == b.case_ && a.payload_ == b.payload_ && a.to_ == b.to_;
  }

 private:
  BrindletError(Case c, std::string payload, std::string to = {})
      : case_(c), payload_(std::move(payload)), to_(std::move(to)), description_(describe()) {}

  std::string describe() const {
    switch (case_) {
      case Case::unresolvedReference:
        return "Unknown variable \u201C" + payload_ + "\u201D";
      case Case::conversion:
        return "Can't convert \u201C" + payload_ + "\u201D to " + to_;
      case Case::missingParameter:
        return "Missing value for \u201C" + payload_ + "\u201D";
      case Case::unknownType:
        if (std::string_view(payload_).starts_with("plugin:")) {
          return "The plugin \u201C" + pluginId(std::string_view(payload_).substr(7)) +
                 "\u201D isn't installed, or no longer provides this";
        }
        return "Unknown item type \u201C" + payload_ + "\u201D";
      case Case::message:
        return payload_;
    }
    return payload_;
  }

  // The first non-empty piece between points, or the whole type when there is none.
  std::string pluginId(std::string_view rest) const {
    std::size_t start = 0;
    while (start <= rest.size()) {
      std::size_t end = rest.find('.', start);
      if (end == std::string_view::npos) end = rest.size();
      if (end > start) return std::string(rest.substr(start, end - start));
      start = end + 1;
    }
    return payload_;
  }

  Case case_;
  std::string payload_;
  std::string to_;
  std::string description_;
};

// Reported by a task or run that was cancelled, by the person or together with its caller.
class CancelledError : public std::exception {
 public:
  const char* what() const noexcept override { return "The task was cancelled."; }
};

}  // namespace brindlet
