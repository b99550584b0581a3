#pragma once
// What a page shows while it has nothing to list: a large symbol, a title and a sentence,
// centred in all the space there is.
#include <QWidget>

#include <string_view>

class QLabel;

namespace brindlet {

class EmptyState final : public QWidget {
 public:
  EmptyState(const QString& title, std::string_view symbol, const QString& description, QWidget* parent = nullptr);

 private:
  void drawSymbol();

  std::string_view symbol_;
  QLabel* picture_;
};

}  // namespace brindlet
