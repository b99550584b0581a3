/*
 * Three columns and a set of window-modal dialogs are kept in step with the application's state.
 * Signals from the model, editor_, session_ and offers_ lead to showDetail(), showSheet() or
 * showProblems(), which read the state afresh and compare it with what is already up. Dialogs are
 * opened only while the view is visible, and showEvent() asks again for those wanted earlier.
 * Closing most sheets clears the flag that called for them, so state and screen agree whichever
 * side ends it.
 */
#include "gui/main_window/main_window_view.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/application/app_model.h"
#include "gui/editor/editor_header.h"
#include "gui/editor/macro_editor_view.h"
#include "gui/editor/macro_inspector.h"
#include "gui/kit/keyboard_to_dialog.h"
#include "gui/kit/layouts.h"
#include "gui/kit/message_box.h"
#include "gui/kit/reordering.h"
#include "gui/kit/text_font.h"
#include "gui/main_window/activity_view.h"
#include "gui/main_window/globals_view.h"
#include "gui/main_window/no_macro_selected.h"
#include "gui/main_window/review_sheet.h"
#include "gui/main_window/sidebar_view.h"
#include "gui/main_window/window_sheets.h"
#include "gui/theme/fonts.h"

namespace brindlet {

namespace {

// The layout made here is the one replace() adds to, so a box must have it before anything is
// shown in it.
QWidget* host(QWidget* parent, const char* name) {
  auto* box = new QWidget(parent);
  box->setObjectName(QString::fromLatin1(name));
  Kit::column(box);
  return box;
}

void replace(QWidget* box, QWidget*& shown, QWidget* next) {
  // The old widget is deleted once control is back in the event loop, since the change may have
  // begun in one of its own signal handlers.
  if (shown != nullptr) shown->deleteLater();
  shown = next;
  box->layout()->addWidget(next);
}

// The version of the update waiting, which the sidebar offers.
std::optional<std::string> readyVersion(const HostedViews& hosted) {
  if (!hosted.update.ready) return std::nullopt;
  return hosted.update.ready->version;
}

}  // namespace

// The model and the state objects taken from it are held by reference, so they must outlive the
// view. The sidebar's arguments read hosted_, the member, because the parameter has been moved
// from by then; hosted_ must therefore stay declared before sidebar_.
MainWindowView::MainWindowView(AppModel& model, ViewServices services, HostedViews hosted, QWidget* parent)
    : QWidget(parent),
      model_(model),
      editor_(model.editor()),
      session_(model.session()),
      offers_(model.offers()),
      services_(std::move(services)),
      hosted_(std::move(hosted)),
      columns_(new QSplitter(Qt::Horizontal, this)),
      sidebar_(new SidebarView(model, hosted_.openSettings, readyVersion(hosted_), columns_)),
      detailHost_(host(columns_, "detail")),
      inspectorHost_(host(columns_, "inspector")) {
  setObjectName(QStringLiteral("main-window"));
  setAcceptDrops(true);
  auto* layout = Kit::column(this);
  layout->addWidget(columns_);
  columns_->setChildrenCollapsible(false);
  // Extra width goes to the middle column, and the side columns keep theirs when the window is
  // resized.
  columns_->setStretchFactor(0, 0);
  columns_->setStretchFactor(1, 1);
  columns_->setStretchFactor(2, 0);
  Kit::followFont(*this, QStringLiteral("columnWidths"), [this] { fitColumnsToText(); });

  inspectorHost_->setVisible(editor_.showInspector());
  connect(&editor_, &EditorState::showInspectorChanged, this,
          [this] { inspectorHost_->setVisible(editor_.showInspector()); });
  connect(&editor_, &EditorState::selectionChanged, this, &MainWindowView::showDetail);
  // The selection can stay the same while its macro leaves the list, so changes of the list are
  // followed too.
  connect(&model, &AppModel::macroListChanged, this, &MainWindowView::showDetail);
  showDetail();

  connect(&editor_, &EditorState::showNewMacroChanged, this, [this] { showSheet(newMacro); });
  connect(&session_, &SessionState::showOnboardingChanged, this, [this] { showSheet(onboarding); });
  connect(&offers_, &Offers::pendingImportChanged, this, [this] { showSheet(importReview); });
  connect(&editor_, &EditorState::showFeedbackChanged, this, [this] { showSheet(feedback); });
  connect(&editor_, &EditorState::showUpdateChanged, this, [this] { showSheet(update); });
  connect(&session_, &SessionState::loadErrorsChanged, this, &MainWindowView::showProblems);
  connect(&session_, &SessionState::startUpGatheredChanged, this, &MainWindowView::showProblems);
  // The keys pressed in the focused field say whether the person types there; when the keyboard
  // leaves it, an alert held meanwhile comes up.
  focusFollowed_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* before, QWidget* now) {
    // The filter sits on one field at a time. Forgetting typedInto_ has to come before
    // showProblems() below, which would otherwise be judged by the field just left.
    if (before != nullptr) before->removeEventFilter(this);
    typedInto_ = nullptr;
    // Qt sets this attribute on widgets that take text input, so keys pressed on a button, for
    // example, do not count as typing.
    if (now != nullptr && now->testAttribute(Qt::WA_InputMethodEnabled)) now->installEventFilter(this);
    if (!problems_ && !session_.loadErrors().empty()) showProblems();
  });
}

// The focus moves as the view's widgets go, after its own members have.
MainWindowView::~MainWindowView() { disconnect(focusFollowed_); }

bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
    // The key is just noted here and still goes on to the field.
    typedInto_ = static_cast<QWidget*>(watched);
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindowView::fitColumnsToText() {
  sidebar_->setMinimumWidth(Theme::widthAt(220));
  sidebar_->setMaximumWidth(Theme::widthAt(340));
  inspectorHost_->setMinimumWidth(Theme::widthAt(260));
  inspectorHost_->setMaximumWidth(Theme::widthAt(400));
  const int body = Theme::bodyPixels();
  // Zero means the columns were never fitted, so they get their designed widths: beside a 13-pixel
  // body 260 and 300 at the sides, which leaves 1120 - 260 - 300 = 560 for the middle. Later calls
  // with an unchanged body leave the widths as the person set them.
  if (columnsFitTo_ == 0) {
    const int sidebar = Theme::widthAt(sidebarWidth), inspector = Theme::widthAt(inspectorWidth);
    columns_->setSizes({sidebar, Theme::widthAt(1120) - sidebar - inspector, inspector});
  } else if (body != columnsFitTo_) {
    QList<int> sizes = columns_->sizes();
    const int total = sizes[0] + sizes[1] + sizes[2];
    // Side columns scale with the body and the middle takes up the difference. Going from 13 to 15
    // pixels, widths of 260, 560 and 300 become 300, 474 and 346, still 1120 in all.
    const auto grown = [&](int width) { return static_cast<int>(std::lround(width * body / double(columnsFitTo_))); };
    sizes[0] = grown(sizes[0]);
    sizes[2] = grown(sizes[2]);
    // Grown side columns can need more than the total, and the middle must not get a negative
    // width.
    sizes[1] = std::max(0, total - sizes[0] - sizes[2]);
    columns_->setSizes(sizes);
  }
  columnsFitTo_ = body;
}

void MainWindowView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // What was asked for while the window was closed (or before it first showed) opens over it
  // once it is up.
  QMetaObject::invokeMethod(this, [this] { showWhatIsAsked(); }, Qt::QueuedConnection);
}

void MainWindowView::showWhatIsAsked() {
  // The enum's order matters: the guide is opened before the review, feedback and update sheets,
  // and the alert comes last, so each of these finds the guide through sheetHolder() and opens
  // over it.
  for (int sheet = 0; sheet < sheetCount; ++sheet) showSheet(static_cast<Sheet>(sheet));
  showProblems();
}

std::string MainWindowView::shownKey() const {
  const auto& selection = editor_.selection();
  if (!selection) return {};
  switch (selection->kind) {
    case SidebarItem::Kind::activity:
      return "activity";
    case SidebarItem::Kind::variables:
      return "variables";
    case SidebarItem::Kind::macro:
      // The id is looked up in the list because a selected macro may have been removed. The key is
      // then empty and the empty state is shown.
      for (const Macro& macro : model_.macros()) {
        if (macro.id == selection->macro) return macro.id.string();
      }
      return {};
  }
  return {};
}

void MainWindowView::showDetail() {
  const std::string key = shownKey();
  // The list can change while a macro is being edited, and rebuilding its editor each time would
  // lose the focus and cursor. detailKey_ starts without a value, which differs even from the
  // empty key, so the first call does build the columns.
  if (key == detailKey_) return;
  detailKey_ = key;
  QWidget* middle = nullptr;
  QWidget* options = nullptr;
  if (key.empty()) {
    middle = new NoMacroSelected(editor_, detailHost_);
  } else if (key == "activity") {
    middle = new ActivityView(model_, detailHost_);
  } else if (key == "variables") {
    // The binding can still come back empty, in which case the last branch shows the empty state.
    middle = new GlobalsView(model_, detailHost_);
  } else if (const std::optional<Binding<Macro>> macro = model_.binding(editor_.selection()->macro)) {
    middle = new MacroEditorView(model_, *macro, services_, detailHost_);
    options = new MacroInspector(model_, *macro, inspectorHost_);
  } else {
    middle = new NoMacroSelected(editor_, detailHost_);
  }
  replace(detailHost_, detail_, middle);
  // Both hosts change together, so the inspector never stays on a macro the middle has left.
  // Without a macro it gets a placeholder.
  replace(inspectorHost_, inspector_, options != nullptr ? options : noMacroInspector(inspectorHost_));
}

void MainWindowView::showSheet(Sheet sheet) {
  bool wanted = false;
  switch (sheet) {
    case newMacro:
      wanted = editor_.showNewMacro();
      break;
    case onboarding:
      wanted = session_.showOnboarding();
      break;
    case importReview:
      wanted = offers_.pendingImport().has_value();
      break;
    case feedback:
      wanted = editor_.showFeedback();
      break;
    case update:
      wanted = editor_.showUpdate();
      break;
    case sheetCount:
      return;
  }
  QPointer<QDialog>& shown = sheets_[sheet];
  if (!wanted) {
    // The state was cleared elsewhere while the sheet was up; closing it runs the finished handler
    // below, as when the person closes it.
    if (shown) shown->close();
    return;
  }
  // A different offer under review gets a fresh sheet.
  if (shown && sheet == importReview && shown->property("offer").toString().toStdString() != offers_.pendingImport()->id.string()) {
    shown->close();
  }
  if (shown || !isVisible()) return;
  QDialog* dialog = makeSheet(sheet);
  if (dialog == nullptr) return;
  if (sheet == importReview) dialog->setProperty("offer", QString::fromStdString(offers_.pendingImport()->id.string()));
  shown = dialog;
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  // Closing the sheet by any means clears what showed it (a review is answered by the person's
  // decision, which the review itself hands to the application object).
  connect(dialog, &QDialog::finished, this, [this, sheet, dialog] {
    switch (sheet) {
      case newMacro:
        editor_.setShowNewMacro(false);
        // A blank macro is named first; focused once the sheet has handed the focus back.
        if (std::exchange(nameBlankMacro_, false)) {
          if (auto* editor = qobject_cast<MacroEditorView*>(detail_)) {
            editor->header()->startRenaming();
          }
        }
        break;
      case onboarding:
        // Sheets opened over the guide are its children and would be deleted with it, so they are
        // moved while it still exists.
        keepSheetsOf(*dialog);
        session_.setShowOnboarding(false);
        break;
      case feedback:
        editor_.setShowFeedback(false);
        break;
      case update:
        editor_.setShowUpdate(false);
        break;
      case importReview:
      case sheetCount:
        break;
    }
  });
  dialog->open();
}

QDialog* MainWindowView::makeSheet(Sheet sheet) {
  switch (sheet) {
    case newMacro:
      // Just a flag is raised here; the renaming waits for the gallery's finished signal.
      return WindowSheets::gallery(model_, sheetHolder(), [this] { nameBlankMacro_ = true; });
    case onboarding:
      // The guide is what sheetHolder() offers the other sheets, so it opens on the window itself.
      return WindowSheets::guide(model_, services_, window());
    case importReview:
      return ReviewSheet::makeFor(model_, sheetHolder(), services_.appName());
    case feedback:
      return WindowSheets::feedback(model_, services_, hosted_.update.currentVersion, sheetHolder());
    case update:
    case sheetCount:
      break;
  }
  return WindowSheets::update(hosted_.update, sheetHolder());
}

// Two window-modal sheets of one window block each other, so a sheet beside the guide would sit
// behind it and leave it deaf to clicks and keys: it opens over the guide, which answers again
// once the sheet is closed.
QWidget* MainWindowView::sheetHolder() const {
  if (QDialog* guide = sheets_[onboarding]; guide != nullptr && guide->isVisible()) return guide;
  return window();
}

void MainWindowView::keepSheetsOf(QDialog& guide) {
  // findChildren() returns a list of its own, so moving a sheet to another parent does not disturb
  // the loop.
  for (QDialog* sheet : guide.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    if (!sheet->isWindow() || !sheet->isVisible()) continue;
    // Changing the parent hides a widget, and without the flags passed along it would become a
    // plain child instead of a window. That is why it is opened again afterwards.
    sheet->setParent(window(), sheet->windowFlags());
    sheet->open();
  }
}

void MainWindowView::showProblems() {
  const auto& errors = session_.loadErrors();
  // An alert still up when the errors have been cleared has nothing left to say and closes.
  if (errors.empty()) {
    if (problems_) problems_->close();
    return;
  }
  QString text;
  for (const std::string& error : errors) text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(error);
  // Errors that arrive while the alert is up replace its text, so there is one alert at a time,
  // listing all of them with one error to a line.
  if (problems_) {
    problems_->setInformativeText(text);
    return;
  }
  // What start-up finds comes up in one alert, once all of it is there; one found while the
  // person types in a field waits until the keyboard leaves the field, so the keys go on there
  // rather than to the alert.
  if (!isVisible() || !session_.startUpGathered() || typingInAField()) return;
  problems_ = new Kit::MessageBox(sheetHolder());
  problems_->setObjectName(QStringLiteral("problems-alert"));
  problems_->setAttribute(Qt::WA_DeleteOnClose);
  problems_->setIcon(Kit::MessageBox::Warning);
  problems_->setWindowTitle(QStringLiteral("Some things need attention"));
  problems_->setText(QStringLiteral("Some things need attention"));
  problems_->setInformativeText(text);
  problems_->setStandardButtons(Kit::MessageBox::Ok);
  // "OK" or any other way of closing it: the problems are read.
  connect(problems_, &QDialog::finished, this, [this] { session_.dismissLoadErrors(); });
  problems_->setWindowModality(Qt::WindowModal);
  Kit::takeKeyboardFromBlockedWindow(*problems_);
  problems_->open();
}

bool MainWindowView::typingInAField() const {
  // The null test is needed: with no focus anywhere focusWidget() is null too, and the two would
  // compare equal.
  return typedInto_ != nullptr && typedInto_ == QApplication::focusWidget();
}

bool MainWindowView::handleDrag(QEvent* event) {
  // The view accepts a drag just while the editor state reports a macro or a step being dragged. A
  // drop that reaches the window itself moves nothing and simply ends the drag, so the state does
  // not go on reporting one.
  const Reordering::Target anywhere{.accepts = editor_.draggingMacro() || editor_.draggingStep(),
                                    .entered = {},
                                    .dropped = [this] { editor_.endDrag(); }};
  return anywhere.handle(event);
}

void MainWindowView::dragEnterEvent(QDragEnterEvent* event) { handleDrag(event); }
void MainWindowView::dragMoveEvent(QDragMoveEvent* event) { handleDrag(event); }
void MainWindowView::dropEvent(QDropEvent* event) { handleDrag(event); }

}  // namespace brindlet
