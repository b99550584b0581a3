#pragma once
// The person's keyring through the Secret Service (libsecret), in the keyring module
// (libbrindlet-keyring.so, beside the executable). The program never links it: it is loaded the
// first time a key is read or written, so an application without payment accounts loads none of
// libsecret's libraries. What the module and the program share is this plain interface.
//
// Each call is a synchronous round trip with the keyring on the calling thread. Reads never
// unlock a keyring or ask the person: a locked item reads as none. A client keeps its session
// with the keyring between calls; when the keyring has been restarted since (a new process owns
// its name), the call opens a session with the new one and is made once more.
#include <optional>
#include <string>
#include <vector>

namespace brindlet {

class Keyring {
 public:
  virtual ~Keyring() = default;
  // The secrets of the unlocked items filed under the service and the account, as they are
  // (bytes); none when no keyring answers.
  virtual std::vector<std::string> secrets(const std::string& service, const std::string& account) = 0;
  // Files the secret under the service and the account, replacing an item with the same two,
  // as an item with the label, which keyring managers show; nothing when it was kept, else why
  // not ("no keyring is running" when none answers).
  virtual std::optional<std::string> store(const std::string& service, const std::string& account,
                                           const std::string& secret, const std::string& label) = 0;
  // Removes the items filed under the service and the account; none is no error.
  virtual void clear(const std::string& service, const std::string& account) = 0;
};

// The module's entry: a new keyring client.
inline constexpr const char* keyringModuleFile = "libbrindlet-keyring.so";
inline constexpr const char* keyringEntry = "brindlet_keyring";
using OpenKeyring = Keyring* (*)();

}  // namespace brindlet
