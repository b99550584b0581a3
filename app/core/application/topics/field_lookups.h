#pragma once
// What the settings' fields ask of the computer: where it is, the devices present, and a
// sound's preview. They run on the services' thread, never the main one, and answer on the main
// thread only while this object lives.
#include <QObject>

#include <asio/any_io_executor.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "root/application_services.h"

namespace brindlet {

class FieldLookups final : public QObject {
  Q_OBJECT

 public:
  FieldLookups(asio::any_io_executor mainThread, const ApplicationServices& services, QObject* parent = nullptr);

  // One lookup of where it is, shared by every field that asks while it runs: `answer` gets
  // "52.37000, 4.89000", or nothing where it can't be had.
  void findLocation(std::function<void(std::optional<std::string>)> answer);
  // The names of the devices of a kind present now: `answer` gets them (none where they can't
  // be read).
  void findDevices(DeviceKind kind, std::function<void(std::vector<std::string>)> answer);
  // Plays a sound choice once as a preview; a sound that can't be played stays silent.
  void previewSound(std::string sound);

 private:
  asio::any_io_executor main_;
  const ApplicationServices& services_;
};

}  // namespace brindlet
