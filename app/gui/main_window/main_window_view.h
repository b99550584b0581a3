#pragma once
// The editor window's content: the sidebar, the middle chosen by the selection (the macro's
// editor, the activity view, the global variables view, or the empty state), the inspector while
// it is shown, the sheets (the New Macro gallery, the first-run guide, the review of an offer,
// Send Feedback and the waiting update: window-modal, each shown while its state says so), the
// one alert of collected problems (which waits for what start-up finds, and while the person
// types in a field), and a drop place over the whole window that ends drags let go
// outside every list. It builds every one of them itself, over the views' services.
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <string>

#include "gui/fields/view_services.h"
#include "gui/main_window/hosted_views.h"

class QDialog;
class QSplitter;

namespace brindlet {

namespace Kit {
class MessageBox;
}  // namespace Kit

class AppModel;
class EditorState;
class SessionState;
class Offers;
class SidebarView;

class MainWindowView final : public QWidget {
 public:
  MainWindowView(AppModel& model, ViewServices services, HostedViews hosted = {}, QWidget* parent = nullptr);
  ~MainWindowView() override;

  SidebarView& sidebar() { return *sidebar_; }
  QWidget* detail() const { return detail_; }
  QWidget* inspector() const { return inspector_; }

  // The columns' first widths as designed beside a 13-pixel body: they grow and shrink with the
  // text (Theme::widthAt), as do their least and greatest widths.
  static constexpr int sidebarWidth = 260;
  static constexpr int inspectorWidth = 300;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Sheet { newMacro, onboarding, importReview, feedback, update, sheetCount };

  // What the middle shows: "", "activity", "variables" or the macro's id.
  std::string shownKey() const;
  void showDetail();
  void showSheet(Sheet sheet);
  QDialog* makeSheet(Sheet sheet);
  // What a sheet or alert opens over: the guide while it shows, else the window.
  QWidget* sheetHolder() const;
  // The sheets open over the closing guide go on over the window.
  void keepSheetsOf(QDialog& guide);
  // Every sheet and the alert that the application object asks for now.
  void showWhatIsAsked();
  void showProblems();
  // Whether the person types in the focused field (a text field, a time field, in any of the
  // application's windows): a key was pressed there since it took the focus.
  bool typingInAField() const;
  bool handleDrag(QEvent* event);
  // The side columns' widths for the text's size: first as designed, then, after a change of
  // the desktop's font, those the person left grown or shrunk with the text.
  void fitColumnsToText();

  AppModel& model_;
  EditorState& editor_;
  SessionState& session_;
  Offers& offers_;
  ViewServices services_;
  HostedViews hosted_;
  QSplitter* columns_;
  SidebarView* sidebar_;
  QWidget* detailHost_;
  QWidget* inspectorHost_;
  QWidget* detail_ = nullptr;
  QWidget* inspector_ = nullptr;
  std::optional<std::string> detailKey_;
  int columnsFitTo_ = 0;  // the body's size in pixels the columns were last fitted to
  std::array<QPointer<QDialog>, sheetCount> sheets_{};
  bool nameBlankMacro_ = false;  // Start from Blank made the macro the gallery is closing on
  QPointer<Kit::MessageBox> problems_;
  QPointer<QWidget> typedInto_;  // the focused field, once a key was pressed in it
  QMetaObject::Connection focusFollowed_;
};

}  // namespace brindlet
