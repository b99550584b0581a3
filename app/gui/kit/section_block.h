#pragma once
// A titled section of the editor ("When", "Only if", "Do"): a capsule with the title, a help
// button with the subtitle, and the section's content, on a faint tile of its tint.
#include <QWidget>

#include <string>

#include "core/theme/theme_rules.h"

class QVBoxLayout;

namespace brindlet {

class SectionBlock final : public QWidget {
 public:
  SectionBlock(const std::string& title, const std::string& subtitle, Theme::ThemeColor tint, QWidget* parent = nullptr);
  // Where the section's content goes.
  QVBoxLayout* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Theme::ThemeColor tint_;
  QVBoxLayout* content_;
};

}  // namespace brindlet
