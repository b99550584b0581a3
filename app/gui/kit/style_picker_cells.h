#pragma once
// The style picker's buttons: a colour swatch with its ring, a symbol cell with its mark, and
// the "Automatic" reset. Each is a checkable button, so assistive technology hears whether it
// is the current choice.
#include <QAbstractButton>

#include <string>

#include "core/theme/theme_rules.h"

namespace brindlet {

class Swatch final : public QAbstractButton {
 public:
  // The room the ring takes beyond the circle on every side.
  static constexpr int ringGap = 3;

  Swatch(std::string_view name, Theme::ThemeColor colour, QWidget* parent);
  QSize sizeHint() const override { return {26, 26}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Theme::ThemeColor colour_;
};

class SymbolCell final : public QAbstractButton {
 public:
  SymbolCell(std::string_view symbol, QWidget* parent);
  // The tint the mark takes: the macro's current one.
  void setMark(Theme::ThemeColor tint);
  QSize sizeHint() const override { return {32, 32}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string symbol_;
  Theme::ThemeColor mark_ = Theme::ThemeColor::brand;
};

class AutomaticToggle final : public QAbstractButton {
 public:
  explicit AutomaticToggle(QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace brindlet
