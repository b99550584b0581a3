#pragma once
// A question mark that explains: its tooltip and a popup beside it hold the text; assistive
// technology hears "Help" with the text as description.
#include <QPointer>
#include <QToolButton>

#include <string>


#include <string>

namespace brindlet {

class HelpButton final : public QToolButton {
  Q_OBJECT

 public:
  explicit HelpButton(const std::string& text, QWidget* parent = nullptr);
  void setText(const std::string& text);
  // The open popup, while it shows.
  QWidget* popup() const { return popup_; }

 private:
  void showPopup();
  void paintSymbol();

  QString text_;
  QPointer<QWidget> popup_;
};

}  // namespace brindlet
