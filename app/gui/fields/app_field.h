#pragma once
// The field of an app setting: a pull-down button showing the chosen app by its icon and name,
// whose menu offers "any app" (where the placeholder says so), the apps that run now and a
// dialog listing every installed app. There is no typing: the value is a desktop entry id, or
// empty for any app. The field follows the catalogue: an app not yet known is shown by its id
// until its name comes.
#include <QToolButton>

#include "core/binding.h"
#include "gui/fields/app_images.h"

class QMenu;

namespace brindlet {

class AppField final : public QToolButton {
  Q_OBJECT

 public:
  // `apps` outlives the field; the field writes only `value`.
  AppField(AppImages& apps, Binding<QString> value, QString placeholder, QWidget* parent = nullptr);

  // Shows the bound value again (after it changed elsewhere).
  void refresh();
  QMenu* popup() const { return menu_; }
  // Opens the list of installed apps; the one chosen is written.
  void choose();

  QSize sizeHint() const override;

 protected:
  // The button with its title, and the pull-down's arrow in room of its own after it.
  void paintEvent(QPaintEvent* event) override;

 private:
  void fillMenu();
  void write(const QString& id);

  AppImages& apps_;
  Binding<QString> value_;
  QString placeholder_;
  QMenu* menu_ = nullptr;
};

}  // namespace brindlet
