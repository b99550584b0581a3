#pragma once
// The settings window's frame; its panes come with the settings.
#include <QWidget>

namespace brindlet {

class SettingsWindow final : public QWidget {
 public:
  explicit SettingsWindow(QWidget* parent = nullptr);
};

}  // namespace brindlet
