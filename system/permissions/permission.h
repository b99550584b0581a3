#pragma once
// A permission the desktop must grant before some triggers, conditions or steps work, with the
// texts the application shows for it, and how far it is granted.
#include <optional>
#include <string>

#include "catalogue/action_risk.h"
#include "ports/desktop_settings.h"

namespace brindlet {

class Permission {
 public:
  // In the order the lists show them; the catalogue's actions state theirs in the same terms.
  using Kind = PermissionKind;

  // Sending requests to the app with that id; the name only appears in texts.
  static Permission automation(std::string bundleID, std::string appName) {
    return Permission(Kind::automation, std::move(bundleID), std::move(appName));
  }
  static Permission accessibility() { return Permission(Kind::accessibility); }
  static Permission inputMonitoring() { return Permission(Kind::inputMonitoring); }
  static Permission calendars() { return Permission(Kind::calendars); }
  static Permission location() { return Permission(Kind::location); }
  static Permission notifications() { return Permission(Kind::notifications); }

  Kind kind() const { return kind_; }
  const std::string& bundleID() const { return bundleID_; }
  const std::string& appName() const { return appName_; }

  std::string id() const;
  std::string title() const;
  // The name of the settings page where the person finds the switch.
  std::string settingsName() const;
  std::string icon() const;
  // What the permission is used for, in one sentence.
  std::string reason() const;
  // The desktop settings' page where it is switched on: their start when there is none.
  DesktopSettings::Page settingsPage() const;

  // How far a permission is granted. `unknown` carries why it can't be read.
  class Status {
   public:
    enum class Case { unknown, granted, denied, notAsked };
    // Unknown, for no stated reason.
    Status() = default;
    static Status unknown(std::string why) { return Status(Case::unknown, std::move(why)); }
    static Status granted() { return Status(Case::granted); }
    static Status denied() { return Status(Case::denied); }
    static Status notAsked() { return Status(Case::notAsked); }

    Case kase() const { return case_; }
    const std::string& why() const { return why_; }
    bool isGranted() const { return case_ == Case::granted; }
    friend bool operator==(const Status&, const Status&) = default;

   private:
    explicit Status(Case c, std::string why = {}) : case_(c), why_(std::move(why)) {}
    Case case_ = Case::unknown;
    std::string why_;
  };

  friend bool operator==(const Permission&, const Permission&) = default;
  friend auto operator<=>(const Permission&, const Permission&) = default;

 private:
  explicit Permission(Kind kind, std::string bundleID = {}, std::string appName = {})
      : kind_(kind), bundleID_(std::move(bundleID)), appName_(std::move(appName)) {}

  Kind kind_;
  std::string bundleID_;
  std::string appName_;
};

}  // namespace brindlet
