/*
 * Joins the main window's logic to its Qt widgets. MainInstallView stores the form in MainForm and
 * fills the callback tables through which the logic reads and changes the window; MainRemoveView
 * empties them again. The callbacks look at MainForm when they run, so without a window those that
 * need it do nothing or return a neutral value, while the helpers behind them mostly rely on that
 * check. DoMainFormCreate then fills the installed form, restores its placement, shows it and
 * starts its timers last. The details panels share one layout path, in which a height can wait
 * until its page is visible.
 */
#include "mainwindow/ui/About.h"
#include "mainwindow/ui/fPref.h"
#include "mainwindow/ui/DoMainForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "common/Slots.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Progress.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/SystemPath.h"
#include "common/Text1252.h"
#include "common/Utils.h"
#include "common/WindowSlots.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainCommandState.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainView.h"
#include "mainwindow/ui/DoTabSheet.h"
#include "mainwindow/ui/fMAIN.h"
#include "mainwindow/ui/fRestoreOptions.h"
#include "mainwindow/ui/fSortBy.h"
#include "mainwindow/ui/Labels.h"
#include "mainwindow/ui/MainControls.h"
#include "mainwindow/ui/WineGridView.h"
#include "mainwindow/WineGrid.h"

namespace drovel {

namespace {

void ShowBar(QProgressBar* bar, const TProgressBarState& state) {
  // The range goes first because QProgressBar ignores a value outside its current range: with a
  // bar still at 0 to 100, a position of 300 out of 500 would be lost.
  bar->setRange(state.Min, state.Max);
  bar->setValue(state.Position);
  bar->setToolTip(ToQString(state.Hint));
  bar->setVisible(state.Visible);
}

void MainShowProgressControls() {
  if (!MainForm) return;
  ShowBar(MainForm->MainProgressBar, MainProgressBarState);
  MainForm->StatusBarProgress->showMessage(ToQString(MainProgressText));
}

void MainShowValueProgressControls() {
  if (!MainForm) return;
  ShowBar(MainForm->ProgressBarKVL, MainValueProgressBarState);
  MainForm->StatusBarKVLProgress->showMessage(ToQString(MainValueProgressText));
  MainForm->MainButtonResumeKVLUpdate->setVisible(MainValueResumeVisible);
}

// Page 1 gives the Bodrel controls and any other number the Add Wine ones. MainForm must not be
// null.
TDetailsControls& Details(int page) { return page == 1 ? MainForm->BodrelDetails : MainForm->AddWineDetails; }
TMainDetailsGeometry DetailsGeometry(int page);

bool MainWindowPlacementHook(TMainWindowPlacement& placement) {
  TMainForm* f = MainForm;
  if (!f) return false;
  placement.State = f->isMaximized() ? 1 : 0;
  // A maximised window leaves the position and size as the caller passed them, so that the
  // screen-filling size does not replace the normal one.
  if (placement.State == 0) {
    const QRect r = f->geometry();
    placement.Top = r.top();
    placement.Left = r.left();
    placement.Width = r.width();
    placement.Height = r.height();
  }
  // A page never shown keeps the height it was given at the start.
  if (f->BodrelDetails.LaidOut) placement.BodrelDetailsHeight = DetailsGeometry(1).PanelHeight;
  if (f->AddWineDetails.LaidOut) placement.WineDetailsHeight = DetailsGeometry(2).PanelHeight;
  return true;
}

bool MainCloseQueryHook() {
  if (!MainForm) return true;
  bool canClose = true;
  // The query may refuse by clearing canClose; the closing work runs only after it has agreed.
  // Without a window there is nothing to ask, and the answer is yes.
  DoMainFormCloseQuery(canClose);
  if (canClose) DoMainFormClose();
  return canClose;
}

// "Caption|patterns|Caption|patterns" as the dialog's name filters.
QStringList NameFilters(const std::string& filter) {
  // "Bodrel (*.bxt)|*.bxt;*.bak|All|*.*" gives "Bodrel (*.bxt *.bak)" and "All (*)". The caption
  // is cut at its first bracket because the patterns are added again behind it. A last caption
  // without patterns is dropped.
  QStringList filters;
  const QStringList parts = ToQString(filter).split('|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ').replace("*.*", "*");
    filters << parts[i].section('(', 0, 0).trimmed() + " (" + patterns + ")";
  }
  return filters;
}

TMainFileChoice FormFileDialog(const TMainFileDialog& request) {
  if (!MainForm) return TMainFileChoice();
  // A filter in the request rules out the form's dialogs. Otherwise Save comes before MayNotExist,
  // and that before OpenDialog; a request with none of them gets the local dialog for *.bxt files
  // below.
  QFileDialog* box = !request.Filter.empty() ? nullptr
                     : request.Save          ? MainForm->SaveDialog
                     : request.MayNotExist   ? MainForm->NewDialog
                     : request.OpenDialog    ? MainForm->OpenDialog
                                             : nullptr;
  QFileDialog own(MainForm);
  if (!box && !request.Filter.empty()) {
    own.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    own.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    own.setNameFilters(NameFilters(request.Filter));
    own.setDefaultSuffix(ToQString(request.DefaultExt));
    MainPrepareFileDialog(&own);
    box = &own;
  } else if (!box) {
    own.setAcceptMode(QFileDialog::AcceptOpen);
    own.setFileMode(QFileDialog::ExistingFile);
    own.setNameFilter("Bodrel (*.bxt)");
    own.setDefaultSuffix("bxt");
    MainPrepareFileDialog(&own);
    box = &own;
  }
  // The form's dialogs are used again from call to call, so the title and folder are set for each
  // request, whichever dialog was picked.
  box->setWindowTitle(ToQString(request.Title));
  box->setDirectory(PathToSystem(request.Folder));
  box->selectFile(request.FileName.empty() ? QString() : PathToSystem(request.FileName));
  // Cancelling gives the same default choice as having no window. Of several selected files only
  // the first is returned.
  if (box->exec() != QDialog::Accepted || box->selectedFiles().isEmpty()) return TMainFileChoice();
  return MainFileChoiceOf(box->selectedFiles().front());
}

void RefreshReopenMenu() {
  for (int i = 0; i < 10; ++i) {
    QAction* item = MainForm->ReopenMenu[i];
    if (size_t(i) < RecentBodrels.size()) {
      // A "&" in a path is no access key.
      QString path = PathToSystem(RecentBodrels[size_t(i)]).replace("&", "&&");
      // The path is joined on after arg() has run, so a "%1" inside a path is not taken for a
      // place marker. Entry 0 with the path C:/R&D/a.bxt becomes "&0 C:/R&&D/a.bxt", and the digit
      // is its access key.
      item->setText(QString("&%1 ").arg(i) + path);
      item->setVisible(true);
    } else {
      // The menu has ten fixed items, so places beyond the end of the list are hidden rather than
      // removed.
      item->setVisible(false);
    }
  }
}

void SetControlText(const std::string& control, const std::string& text) {
  QObject* o = MainForm->Control(ToQString(control));
  if (auto* e = qobject_cast<QLineEdit*>(o)) {
    e->setText(ToQString(text));
  } else if (auto* c = qobject_cast<QComboBox*>(o)) {
    // The combo box's own signals are held back so that a text set by the program does not look
    // like a choice by the user. A line edit, handled above, does send textChanged. On a combo box
    // that can't be edited, setEditText has no effect.
    QSignalBlocker quiet(c);
    c->setEditText(ToQString(text));
  } else if (auto* l = qobject_cast<QLabel*>(o)) {
    l->setText(ToQString(text));
  } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
    b->setText(ToQString(text));
  }
}

std::string ControlText(const std::string& control) {
  // Not an exact mirror of SetControlText: a text edit can be read here but not set there, and a
  // button can be set there but reads as empty here. A null object fails the casts and also gives
  // an empty text.
  QObject* o = MainForm->Control(ToQString(control));
  if (auto* e = qobject_cast<QLineEdit*>(o)) return FromQString(e->text());
  if (auto* c = qobject_cast<QComboBox*>(o)) return FromQString(c->currentText());
  if (auto* l = qobject_cast<QLabel*>(o)) return FromQString(l->text());
  if (auto* t = qobject_cast<QTextEdit*>(o)) return FromQString(t->toPlainText());
  return std::string();
}

void ApplyToAction(QAction* a, const TMainControlState& s) {
  // The state's members are optional, and one that is absent leaves the action as it is. Setting
  // the check mark sends toggled but not triggered, so handlers for a click by the user do not
  // run.
  if (s.Visible) a->setVisible(*s.Visible);
  if (s.Enabled) a->setEnabled(*s.Enabled);
  if (s.Checked) a->setChecked(*s.Checked);
  if (s.Hint) a->setToolTip(ToQString(*s.Hint));
  if (s.Caption) a->setText(ToQString(*s.Caption));
}

void ApplyToWidget(QWidget* w, const TMainControlState& s) {
  // For a page of a tab widget the state goes to its tab, not to the page widget, whose showing
  // and hiding belongs to the QTabWidget. Checked has no meaning there and is ignored.
  if (QTabWidget* pages = TabPagesOf(w)) {
    const int index = pages->indexOf(w);
    if (s.Visible) pages->setTabVisible(index, *s.Visible);
    if (s.Enabled) pages->setTabEnabled(index, *s.Enabled);
    if (s.Caption) pages->setTabText(index, ToQString(*s.Caption));
    if (s.Hint) pages->setTabToolTip(index, ToQString(*s.Hint));
    return;
  }
  // The test asks about the widget's own state relative to its parent. Plain isVisible() would be
  // false for a widget on a page that is not in front, although nothing had hidden the widget
  // itself.
  if (s.Visible && w->isVisibleTo(w->parentWidget()) != *s.Visible) w->setVisible(*s.Visible);
  if (s.Enabled) w->setEnabled(*s.Enabled);
  if (s.Hint) w->setToolTip(ToQString(*s.Hint));
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (s.Caption) b->setText(ToQString(*s.Caption));
    if (s.Checked) b->setChecked(*s.Checked);
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    if (s.Caption) l->setText(ToQString(*s.Caption));
  }
}

void ApplyControls(const TMainControlStates& states) {
  for (const auto& [name, state] : states) {
    QObject* o = MainForm->Control(ToQString(name));
    if (auto* a = qobject_cast<QAction*>(o)) {
      ApplyToAction(a, state);
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
      // A QMenu is a QWidget too, so it must be tested before the widget branch. Its caption and
      // visibility in the menu bar belong to its menuAction; showing the menu widget itself would
      // open it.
      ApplyToAction(m->menuAction(), state);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
      ApplyToWidget(w, state);
    }
  }
}

// The child may sit in nested groups, so its position is mapped up to the panel, which must be one
// of its ancestors. A field 20 high at 10 in a group that stands at 40 has its top at 50 and its
// bottom at 70.
int BottomIn(QWidget* child, QWidget* panel) { return child->mapTo(panel, QPoint(0, child->height())).y(); }
int TopIn(QWidget* child, QWidget* panel) { return child->mapTo(panel, QPoint(0, 0)).y(); }

TMainDetailsGeometry DetailsGeometry(int page) {
  TDetailsControls& d = Details(page);
  // The footer is measured on the Add Wine panel for both pages, which is why that panel's fields
  // are laid out here even when page 1 is asked for.
  TDetailsControls& a = MainForm->AddWineDetails;
  // The fields are placed before their page first shows: the nested
  // groups too, outer first.
  for (TDetailsControls* c : {&d, &a}) {
    c->Fields->layout()->activate();
    for (QWidget* group : c->Fields->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (group->layout()) group->layout()->activate();
    }
  }
  TMainDetailsGeometry g;
  // A height waiting for the page's first layout is the panel's height.
  const QVariant pending = d.Splitter->property("pendingHeight");
  g.PanelHeight = pending.isValid() ? pending.toInt() : d.Panel->height();
  g.ValueBottom = BottomIn(d.Value, d.Panel);
  g.FooterBottom = BottomIn(a.Copyright, a.Panel);
  g.Option8Top = TopIn(d.Option[8], d.Panel);
  g.Option10Bottom = BottomIn(d.Option[10], d.Panel);
  // A page not laid out yet has no height of its own to share.
  g.PageHeight = d.Splitter->isVisible() ? d.Splitter->height() : 0;
  return g;
}

// The splitter's share for the panel. Until the page has its real size
// the height waits, so that the first layout does not scale it.
void SetPanelHeight(TDetailsControls& d, int height) {
  const QList<int> sizes = d.Splitter->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  // Both parts of the splitter must have room: with a handle of 5 and a height of 300, a total of
  // 305 still waits, while 306 is enough. DetailsGeometry reports the waiting height as the
  // panel's, so callers already work with it.
  if (!d.Splitter->isVisible() || total < height + d.Splitter->handleWidth() + 1) {
    d.Splitter->setProperty("pendingHeight", height);
    return;
  }
  if (d.Splitter->property("pendingHeight").isValid()) {
    // The page's first layout: the relayout then fits it to the window.
    d.Splitter->setProperty("pendingHeight", QVariant());
    // The waiting mark is cleared before this call, so if the resize leads back here it does not
    // enter this branch a second time.
    DoMainFormResize();
  }
  if (sizes.value(0) != height) d.Splitter->setSizes({height, total - height});
}

void LayoutDetails(int page, int height) {
  TDetailsControls& d = Details(page);
  const TMainDetailsGeometry g = DetailsGeometry(page);
  // The limits are set before the height is shared out because the splitter keeps to its
  // children's minimum and maximum sizes. The panel thus reaches at least down to the value field
  // and at most to just below the footer.
  d.Panel->setMinimumHeight(g.ValueBottom + 2);
  d.Panel->setMaximumHeight(g.FooterBottom + 7);
  SetPanelHeight(d, height);
  // Until the panel has been visible once, LaidOut stays false and MainWindowPlacementHook leaves
  // the stored height of this page alone.
  if (d.Panel->isVisible()) d.LaidOut = true;

  const int panelHeight = d.Panel->height();
  const int x = d.Fields->width() + 1;
  d.Lines[2]->setGeometry(x, 0, d.Lines[2]->width(), std::max(0, panelHeight - 2));
  const int notesLeft = x + d.Lines[2]->width() + 2;
  d.NotesPages->setGeometry(notesLeft, 0, std::max(0, d.Panel->width() - notesLeft), std::max(0, panelHeight - 4));
  // The edit's left margin, at least 2, is taken off on both sides and the rest held between 100
  // and 400: pages 300 wide with the edit at 10 give 280, pages 1000 wide give 400.
  const int searchWidth = std::clamp(d.NotesPages->width() - 2 * std::max(d.SearchEdit->x(), 2), 100, 400);
  for (QWidget* w : {static_cast<QWidget*>(d.SearchEdit), static_cast<QWidget*>(d.SearchButton),
                     static_cast<QWidget*>(d.ClearSearchButton), static_cast<QWidget*>(d.SearchAllButton)}) {
    w->setFixedWidth(searchWidth);
  }
}

void FocusPageField(int page) {
  if (!MainForm) return;
  if (page == 1 || page == 2) {
    TDetailsControls& d = Details(page);
    // The winery has two controls, of which DoMainFormCreate hides Winery2015 at the start. The
    // test is made relative to the fields' panel, so it holds even when the page is not on screen.
    QWidget* first = d.Winery->isVisibleTo(d.Fields) ? static_cast<QWidget*>(d.Winery) : d.Winery2015;
    first->setFocus();
  } else if (page == 0) {
    MainForm->SearchFor->setFocus();
  }
}

void SquareToolButtons() {
  const int side = MainForm->MainCoolBar->height() - 4;
  for (QAction* a : MainForm->MainCoolBar->actions()) {
    auto* b = qobject_cast<QToolButton*>(MainForm->MainCoolBar->widgetForAction(a));
    // Buttons that show a caption keep their own width. The cast gives null for toolbar entries
    // that are not tool buttons, such as separators, and they are skipped.
    if (b && b->toolButtonStyle() == Qt::ToolButtonIconOnly) b->setFixedWidth(side);
  }
}

int SetGridFont(int page, int pointSize) {
  TWineGridView* grid = Details(page).Grid;
  QFont font = grid->font();
  font.setPointSize(pointSize);
  grid->setFont(font);
  grid->horizontalHeader()->setFont(font);
  // The rows follow the font: the height of "Yy", which covers a capital and a descender, plus 4.
  // The same height is returned so that the caller can work with it.
  const int rowHeight = QFontMetrics(font).boundingRect("Yy").height() + 4;
  grid->verticalHeader()->setDefaultSectionSize(rowHeight);
  return rowHeight;
}

std::string ComboQuery(const TMainComboQuery& query) {
  QDialog dialog(MainForm);
  dialog.setWindowTitle(ToQString(query.Caption));
  auto* v = new QVBoxLayout(&dialog);
  auto* prompt = new QLabel(ToQString(query.Prompt), &dialog);
  prompt->setWordWrap(true);
  auto* combo = new QComboBox(&dialog);
  for (const std::string& item : query.Items) combo->addItem(ToQString(item));
  // With an empty list nothing is selected and the text is empty, so an empty answer can mean an
  // empty list as well as Cancel.
  combo->setCurrentIndex(query.Items.empty() ? -1 : 0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  v->addWidget(prompt);
  v->addWidget(combo);
  v->addWidget(buttons);
  dialog.setMinimumWidth(360);
  if (dialog.exec() != QDialog::Accepted) return std::string();
  return FromQString(combo->currentText());
}

// Colours are kept as 0xBBGGRR.
QColor FromStored(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }
// Red goes into the lowest byte: red 255, green 128 and blue 0 give 0x0080FF, which FromStored
// splits up again in the same order.
int ToStored(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

int ColorDialog(int colour) {
  QColorDialog* dialog = MainForm->PrefColorDialog;
  dialog->setCurrentColor(FromStored(colour));
  // The form's one dialog is shared, so the starting colour is set before each run. Cancel returns
  // the colour that was passed in, which callers can store unchanged.
  if (dialog->exec() != QDialog::Accepted) return colour;
  return ToStored(dialog->currentColor());
}

void SetChoices(const std::string& control, const TStrList& choices) {
  auto* box = MainForm->findChild<QComboBox*>(ToQString(control));
  if (!box) return;
  QSignalBlocker quiet(box);
  // The typed text is kept and put back at the end, because clear() empties the edit and adding
  // items to an empty box makes the first one current. With the signals blocked, refilling the
  // list does not count as a choice.
  const QString text = box->currentText();
  QStringList items;
  items.reserve(qsizetype(choices.size()));
  for (const std::string& c : choices) items.push_back(ToQString(c));
  box->clear();
  box->addItems(items);
  box->setEditText(text);
}


// ---- The notes editors' pop-up menu.

// The clipboard's text as plain Windows-1252 text (what 1252 lacks becomes
// "?"); the clipboard then holds that text alone. False when it holds no
// text.
bool ClipboardToPlainText(QString& plain) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard->mimeData();
  if (!data) return false;
  QString text;
  // Plain text is preferred; HTML is turned into text only when the clipboard offers nothing
  // plainer.
  if (data->hasText()) {
    text = data->text();
  } else if (data->hasHtml()) {
    text = QTextDocumentFragment::fromHtml(data->html()).toPlainText();
  } else {
    return false;
  }
  plain = ToQString(FromQString(text));
  // The text has to be copied out before this point, since clearing the clipboard invalidates the
  // data object read above.
  clipboard->clear();
  clipboard->setText(plain);
  return true;
}

void EditorAction(const std::string& editor, TMainEditorAction action) {
  auto* e = MainForm->ControlAs<QTextEdit>(ToQString(editor));
  if (!e) return;
  switch (action) {
    case TMainEditorAction::Undo: e->undo(); break;
    case TMainEditorAction::Cut: e->cut(); break;
    case TMainEditorAction::Copy: e->copy(); break;
    case TMainEditorAction::Clear:
      // An edit through a text cursor goes straight to the document and would pass by the editor's
      // read-only state, so that is tested here. textCursor() returns a copy, but the copy works
      // on the same document.
      if (!e->isReadOnly()) e->textCursor().removeSelectedText();
      break;
    case TMainEditorAction::SelectAll: e->selectAll(); break;
    case TMainEditorAction::PastePlainText: {
      QString plain;
      // The conversion stands first in the condition, so the clipboard is reduced to plain text
      // even when the editor is read-only and nothing is inserted. The insertion replaces a
      // selection, if there is one.
      if (ClipboardToPlainText(plain) && !e->isReadOnly()) {
        e->textCursor().insertText(plain);
        e->ensureCursorVisible();
      }
      break;
    }
  }
}

// The form's control that holds the focus: the focus may be inside it (the
// line edit of a combo box).
std::string FocusedControl() {
  for (QWidget* w = MainForm->focusWidget(); w && w != MainForm; w = w->parentWidget()) {
    // A name counts only when Control gives back this very widget. Inner widgets with object names
    // of their own are passed over, and the walk goes on to their parents until it reaches the
    // form.
    if (!w->objectName().isEmpty() && MainForm->Control(w->objectName()) == w) return FromQString(w->objectName());
  }
  return std::string();
}

bool FocusControl(const std::string& control) {
  auto* w = MainForm->ControlAs<QWidget>(ToQString(control));
  // isHidden looks at the control's own state, so a control on a page that is not in front still
  // passes, whereas isEnabled also takes its parents into account. True means that the focus was
  // requested.
  if (!w || w->isHidden() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) return false;
  w->setFocus(Qt::OtherFocusReason);
  return true;
}

int ControlFontColor(const std::string& control) {
  auto* w = MainForm->ControlAs<QWidget>(ToQString(control));
  if (!w) return -1;
  // Polishing applies the style first, so that a colour from a style sheet is already in the
  // palette when it is read. The result has red in the lowest byte and is at most 0xFFFFFF, so -1
  // can stand for an unknown control.
  w->ensurePolished();
  const QColor c = w->palette().color(w->foregroundRole());
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

bool ControlVisible(const std::string& control) {
  // Widgets are looked up first, by their own hidden state and not by whether their page is in
  // front. Toolbar actions are not widgets and are tried next.
  if (auto* w = MainForm->ControlAs<QWidget>(ToQString(control))) return !w->isHidden();
  QAction* action = MainForm->ToolAction(ToQString(control));
  return action && action->isVisible();
}

}  // namespace

TMainFileChoice MainFileChoiceOf(const QString& file) {
  TMainFileChoice choice;
  choice.Unstorable = !PathFromSystem(file, choice.File);
  // When the path can't be converted, File still gets its text, with "?" for characters that
  // Windows-1252 lacks. It then need not name the chosen file, so callers must look at Unstorable
  // first.
  if (choice.Unstorable) choice.File = FromQString(file);
  return choice;
}

void MainPrepareFileDialog(QFileDialog* dialog) {
  // The tree view adjusted below exists only in Qt's own dialog, not in the platform's. With the
  // overwrite question turned off, an existing file's name comes back without a query, and asking
  // is left to the caller.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog->setViewMode(QFileDialog::Detail);
  dialog->resize(960, 600);
  if (auto* view = dialog->findChild<QTreeView*>("treeView")) {
    QHeaderView* header = view->header();
    // Otherwise the last column would stretch to the edge and not keep the width set for it below.
    header->setStretchLastSection(false);
    header->resizeSection(0, 420);
    header->resizeSection(1, 100);
    header->resizeSection(2, 130);
    header->resizeSection(3, 180);
  }
}

void MainInstallView(TMainForm* form) {
  // The pointer is set before the callbacks are filled in. They read this global instead of
  // capturing the form, so clearing it is enough to make the later window calls find no window.
  MainForm = form;
  PrefInstallView();
  AboutInstallView();
  MainView.Exists = [] { return MainForm != nullptr; };
  MainView.IsActive = [] { return MainForm && MainForm->isActiveWindow(); };
  MainView.CurrentTab = [] { return MainForm ? MainForm->WinePages->currentIndex() : 0; };
  MainView.ActivateTab = [](int tab) {
    if (!MainForm) return;
    // Showing a page from the program is not a change by the user: the
    // caller runs the page change itself.
    QSignalBlocker quiet(MainForm->WinePages);
    MainForm->WinePages->setCurrentIndex(tab);
  };
  MainView.SetTabVisible = [](int tab, bool visible) {
    if (MainForm && MainForm->WinePages->isTabVisible(tab) != visible) MainForm->WinePages->setTabVisible(tab, visible);
  };
  MainView.SetTabText = [](int tab, const std::string& caption) {
    if (MainForm) MainForm->WinePages->setTabText(tab, ToQString(caption));
  };
  MainView.SetCaption = [](const std::string& caption) {
    if (MainForm) MainForm->setWindowTitle(ToQString(caption));
  };
  MainView.ShowStatusLine = [](const std::string& text) {
    if (!MainForm) return;
    const QString status = ToQString(text);
    // The line is written only when its text differs, which spares a repaint when the same status
    // is reported repeatedly.
    if (MainForm->MainStatusLineText->currentMessage() != status) MainForm->MainStatusLineText->showMessage(status);
  };
  MainView.SetControlText = [](const std::string& control, const std::string& text) {
    if (MainForm) SetControlText(control, text);
  };
  MainView.ControlText = [](const std::string& control) {
    return MainForm ? ControlText(control) : std::string();
  };
  MainView.ControlVisible = [](const std::string& control) { return MainForm && ControlVisible(control); };
  MainView.ControlFontColor = [](const std::string& control) { return MainForm ? ControlFontColor(control) : -1; };
  MainView.FocusedControl = [] { return MainForm ? FocusedControl() : std::string(); };
  MainView.FocusControl = [](const std::string& control) { return MainForm && FocusControl(control); };
  MainView.EditorAction = [](const std::string& editor, TMainEditorAction action) {
    if (MainForm) EditorAction(editor, action);
  };
  MainView.PopupEditorMenu = [](const std::string&) {
    // popup() returns at once, unlike exec(), so the caller goes on while the menu is still open.
    // The editor's name is not used here.
    if (MainForm) MainForm->PopupMenuRichEdit->popup(QCursor::pos());
  };
  MainView.ApplyControls = [](const TMainControlStates& states) {
    if (MainForm) ApplyControls(states);
  };
  MainView.MenuItems = [](const std::string& menu) {
    std::vector<TMainMenuItem> items;
    auto* m = MainForm ? MainForm->findChild<QMenu*>(ToQString(menu)) : nullptr;
    if (!m) return items;
    for (QAction* a : m->actions()) items.push_back({FromQString(a->objectName()), FromQString(a->text())});
    return items;
  };
  MainView.SetChoices = [](const std::string& control, const TStrList& choices) {
    if (MainForm) SetChoices(control, choices);
  };
  MainView.ChoiceCount = [](const std::string& control) {
    auto* box = MainForm ? MainForm->findChild<QComboBox*>(ToQString(control)) : nullptr;
    return box ? box->count() : 0;
  };
  MainView.RefreshReopenMenu = [] {
    if (MainForm) RefreshReopenMenu();
  };
  MainView.SetTimerInterval = [](int timer, int milliseconds) {
    // Any number other than MainTimer1 sets the one-second timer's interval.
    if (!MainForm) return;
    (timer == MainTimer1 ? MainForm->Timer1 : MainForm->Timer1Sec)->setInterval(milliseconds);
  };
  MainView.Raise = [] {
    if (!MainForm) return;
    MainForm->raise();
    MainForm->activateWindow();
  };
  MainView.Repaint = [] {
    if (!MainForm) return;
    MainForm->update();
    // The grids' rows paint in their views' viewports, which an update of
    // the window leaves as they are: a selection changed by a key would
    // stay painted on the row it left.
    for (QAbstractItemView* view : MainForm->findChildren<QAbstractItemView*>()) view->viewport()->update();
  };
  MainView.FileDialog = FormFileDialog;
  MainView.FocusPageField = FocusPageField;
  MainView.AcceptDrops = [](bool accept) {
    if (MainForm) MainForm->setAcceptDrops(accept);
  };
  MainView.WindowGeometry = [] {
    TMainWindowGeometry g;
    if (!MainForm) return g;
    g.Width = MainForm->width();
    g.Height = MainForm->height();
    g.Maximized = MainForm->isMaximized();
    return g;
  };
  MainView.ResizeWindow = [](int width, int height) {
    if (MainForm) MainForm->resize(width, height);
  };
  MainView.MaximizeWindow = [] {
    if (MainForm) MainForm->showMaximized();
  };
  MainView.SquareToolButtons = [] {
    if (MainForm) SquareToolButtons();
  };
  MainView.RaiseSearchWWWPanel = [](bool front) {
    if (!MainForm) return;
    if (front) {
      // The panel is moved in front of or behind its sibling widgets; its visibility stays as it
      // was.
      MainForm->SearchWWWPanel->raise();
    } else {
      MainForm->SearchWWWPanel->lower();
    }
  };
  MainView.ControlHint = [](const std::string& control) {
    auto* w = MainForm ? MainForm->ControlAs<QWidget>(ToQString(control)) : nullptr;
    if (w) return FromQString(w->toolTip());
    QAction* action = MainForm ? MainForm->ToolAction(ToQString(control)) : nullptr;
    return action ? FromQString(action->toolTip()) : std::string();
  };
  MainView.NotesTab = [](int page) {
    // Page 1 means the Bodrel notes and any other number the Add Wine ones. Without a window the
    // answer is -1, which SetNotesTab ignores as out of range.
    QTabWidget* tabs = !MainForm ? nullptr : page == 1 ? MainForm->BodrelNotesPages : MainForm->AddWineNotesPages;
    return tabs ? tabs->currentIndex() : -1;
  };
  MainView.NotesTabCaption = [](int page) {
    QTabWidget* tabs = !MainForm ? nullptr : page == 1 ? MainForm->BodrelNotesPages : MainForm->AddWineNotesPages;
    return tabs ? FromQString(tabs->tabText(tabs->currentIndex())) : std::string();
  };
  MainView.SetNotesTab = [](int page, int tab) {
    QTabWidget* tabs = !MainForm ? nullptr : page == 1 ? MainForm->BodrelNotesPages : MainForm->AddWineNotesPages;
    if (!tabs || tab < 0 || tab >= tabs->count()) return;
    // The page is switched without the signal that a user's click would send, so a caller that
    // needs the follow-up work must run it itself.
    const QSignalBlocker quiet(tabs);
    tabs->setCurrentIndex(tab);
  };
  MainView.DetailsGeometry = [](int page) { return MainForm ? DetailsGeometry(page) : TMainDetailsGeometry{}; };
  MainView.LayoutDetails = [](int page, int height) {
    if (MainForm) LayoutDetails(page, height);
  };
  // These two read the grid's own table and not its view, so they need no window. The row count
  // includes the heading row 0, and a page without a grid gives 0.
  MainView.GridRowCount = [](int page) { return MainPageGrid(page) ? MainPageGrid(page)->RowCount() : 0; };
  MainView.GridColumnWidth = [](int page, int column) {
    return MainPageGrid(page) ? MainPageGrid(page)->ColWidth(column) : 0;
  };
  MainView.SetGridFont = [](int page, int pointSize) { return MainForm ? SetGridFont(page, pointSize) : 0; };
  MainView.ComboQuery = [](const TMainComboQuery& query) { return MainForm ? ComboQuery(query) : std::string(); };
  MainView.ColorDialog = [](int colour) { return MainForm ? ColorDialog(colour) : colour; };

  MainControls.CloseQuery = MainCloseQueryHook;
  MainControls.WindowPlacement = MainWindowPlacementHook;
  MainControls.AddWineSearchText = [] {
    return MainForm ? FromQString(MainForm->sFieldAddWineSearch->text()) : std::string();
  };
  ProgressDisplay.StatusLineVisible = [] { return MainForm && !MainForm->MainStatusLineText->isHidden(); };
  ProgressDisplay.ShowProgress = MainShowProgressControls;
  ProgressDisplay.ShowValueProgress = MainShowValueProgressControls;
  WindowSlots.MainSetBodrelTabCaption = MainSetBodrelTabCaption;
  WindowSlots.MainSetUndoButton = MainSetUndoButton;
  WindowSlots.SortByDialogShow = SortByDialogShow;
  RestoreOptionsShow = RestoreOptionsRun;
  LabelViewInstall();
}

void MainRemoveView() {
  // The pointer goes first, so a callback reached during the rest of the removal already finds no
  // window. The form itself is not deleted here.
  MainForm = nullptr;
  RestoreOptionsShow = nullptr;
  LabelViewRemove();
  // A fresh table drops its callbacks in one go, so an entry added to MainView needs no line here.
  // ProgressDisplay and WindowSlots are cleared one by one: a slot added for them in
  // MainInstallView must be added here too.
  MainView = TMainView{};
  MainControls.Reset();
  ProgressDisplay.StatusLineVisible = nullptr;
  ProgressDisplay.ShowProgress = nullptr;
  ProgressDisplay.ShowValueProgress = nullptr;
  WindowSlots.MainSetBodrelTabCaption = nullptr;
  WindowSlots.MainSetUndoButton = nullptr;
  WindowSlots.SortByDialogShow = nullptr;
}

void MainRestoreWindowPlacement() {
  // A stored width of 0 or less means that there is no placement to restore, and the window keeps
  // its size.
  if (!MainForm || IniFormWidth <= 0) return;
  TMainLockScope lock(MainUpdateLock);
  TMainForm* f = MainForm;
  f->setGeometry(IniFormLeft, IniFormTop, IniFormWidth, IniFormHeight);
  // A window as large as the screen in either direction is treated as maximised: a stored width of
  // 1920 on a screen 1366 wide sets the state to 1.
  if (f->height() >= UtilScreenHeight() || f->width() >= UtilScreenWidth()) IniFormState = 1;
  if (IniFormState == 1) {
    int top = 0, left = 0, width = UtilScreenWidth(), height = UtilScreenHeight();
    int tTop, tLeft, tWidth, tHeight;
    UtilTaskbarRect(tTop, tLeft, tWidth, tHeight);
    // This holds for a taskbar on the left edge: one at the bottom or right has a top or left
    // above 0, and one at the top is as wide as the screen. At 96 pixels per inch, a bar 60 wide
    // on a screen of 1920 gives left 60 and width 1860.
    if (tTop + tLeft == 0 && tWidth > 0 && tWidth < width) {
      left = tWidth;
      width = UtilScreenWidth() - tWidth * UtilScreenPixelsPerInch() / 96;
    }
    f->setGeometry(left, top, width, height);
    f->setWindowState(Qt::WindowMaximized);
  } else {
    f->setWindowState(Qt::WindowNoState);
  }
  // A stored height shows at least the fields down to option place 8.
  IniBodrelDetailsHeight = MainStoredDetailsHeight(IniBodrelDetailsHeight, DetailsGeometry(1));
  IniWineDetailsHeight = MainStoredDetailsHeight(IniWineDetailsHeight, DetailsGeometry(2));
  // While a splitter is not yet visible, as during the start, its height is only noted as pending
  // and is applied by a later layout.
  LayoutDetails(1, IniBodrelDetailsHeight);
  LayoutDetails(2, IniWineDetailsHeight);
  LogTrace("Screen Top:" + std::to_string(f->y()) + " Left:" + std::to_string(IniFormLeft) +
           " Width:" + std::to_string(IniFormWidth) + "(" + std::to_string(f->width()) + ")" +
           " Height:" + std::to_string(IniFormHeight) + "(" + std::to_string(f->height()) + ")");
}

void DoMainFormCreate() {
  TMainForm* f = MainForm;
  if (!f) return;

  QPixmap icon;
  if (icon.load(PathToSystem(ImagesFolder + "AboutDrovel.png"))) f->ProgramIcon->setPixmap(icon);
  const std::string country = IniCountryNameOf(UserCountry);
  if (!country.empty()) f->ButtonSearchCountry->setText(ToQString("Search " + country));
  if (!CompanyName.empty()) {
    for (TDetailsControls* d : {&f->BodrelDetails, &f->AddWineDetails}) {
      d->Copyright->setText(ToQString("Wine guide \xA9 " + CompanyName));
    }
  }

  // A stored index may come from a different set of pages and is brought into range: 7 with three
  // pages gives 2. The clamp needs at least one page to be there.
  f->BodrelNotesPages->setCurrentIndex(std::clamp(IniBodrelNotesPageIndex, 0, f->BodrelNotesPages->count() - 1));
  f->AddWineNotesPages->setCurrentIndex(
      std::clamp(IniReferenceNotesPageIndex, 0, f->AddWineNotesPages->count() - 1));

  // The scheduler must not start while the window is being built.
  MainParamCheckCountdown = 1000;
  MainStartCountdown = 1000;
  f->Timer1Sec->setInterval(1000);

  // The names show their combo boxes, but the Add Wine variety its look-up
  // edit.
  for (TDetailsControls* d : {&f->BodrelDetails, &f->AddWineDetails}) {
    for (QWidget* w : {static_cast<QWidget*>(d->Winery2015), static_cast<QWidget*>(d->Label2015),
                       static_cast<QWidget*>(d->Variety2015), static_cast<QWidget*>(d->Region2015)}) {
      w->hide();
    }
  }
  // Here the pair is the other way round from the names hidden and kept above, so code that wants
  // the variety control must allow for both.
  f->AddWineDetails.Variety->hide();
  f->AddWineDetails.Variety2015->show();

  MainShowStartPage();
  MainShowAllFeatures();
  MainRestoreWindowPlacement();
  DoMainPanelBodrelDetailsResize();
  DoMainPanelAddWineDetailsResize();
  MainGridFontSize();

  // Filling the list is no choice of the user's: the stored site stays.
  const QSignalBlocker quietSites(f->SearchWWWCombo);
  f->SearchWWWCombo->clear();
  for (const std::string& line : SearchSiteList) f->SearchWWWCombo->addItem(ToQString(StrCsvGetItem(0, line)));
  if (!CustomSearchURL.empty() && !CustomSearchName.empty()) f->SearchWWWCombo->addItem(ToQString(CustomSearchName));
  int site = f->SearchWWWCombo->findText(ToQString(WwwSearch), Qt::MatchExactly);
  // The choice falls from the stored site to "Google" and then to the first entry. Only the
  // "Google" step changes WwwSearch. The search runs from the end, so a custom site of that name,
  // added last, wins over a listed one.
  if (site < 0) {
    for (int i = f->SearchWWWCombo->count() - 1; i >= 0; --i) {
      if (f->SearchWWWCombo->itemText(i) == "Google") {
        site = i;
        WwwSearch = "Google";
        break;
      }
    }
  }
  if (site < 0 && f->SearchWWWCombo->count() > 0) site = 0;
  // With an empty list the index is still -1, which leaves the box without a selection.
  f->SearchWWWCombo->setCurrentIndex(site);

  if (MainLastPage < 0) MainLastPage = 0;
  MainBodrelRecord = BlankBodrel;
  MainAddWineRecord = BlankBodrel;

  // The window must be shown before the page work that follows, since SetPanelHeight applies a
  // waiting height only once its splitter is visible.
  f->show();
  f->activateWindow();
  MainBgndResize();
  MainPagesReady = true;
  DoMainWinePagesChange();

  MainOpenStartBodrel();
  {
    // The lock covers only this block, so it is released before the countdowns are armed.
    TMainLockScope update(MainUpdateLock);
    const auto code = std::find(CountryCodes.begin(), CountryCodes.end(), UserCountry);
    const size_t index = size_t(code - CountryCodes.begin());
    // Codes and names are two lists matched by position. The second test guards against a names
    // list that is shorter than the codes list; an unknown country leaves the field as it is.
    if (code != CountryCodes.end() && index < CountryNames.size()) {
      f->sAddWineCountry->setEditText(ToQString(CountryNames[index]));
    }
  }
  MainArmStartCountdowns();

  f->repaint();
  // Only now has the window filled its own slots: the list names those
  // that stay empty.
  SlotsLogEmpty();
  BodrelOpening = false;
  f->Timer1->setInterval(100);
  f->Timer0p5Sec->setInterval(100);
  // The timers start after the filling, so no tick meets a half-built window. Timer1Sec keeps the
  // interval of 1000 set near the top.
  f->Timer1->start();
  f->Timer1Sec->start();
  f->Timer0p5Sec->start();

  // A close requested while the start was running is carried out here, once the start has come to
  // its end.
  if (MainCloseRequested) UtilAppTerminate();
}

void MainSetBodrelTabCaption(const std::string& caption) {
  if (!MainForm) return;
  // The tab is found by its page widget and not by a fixed number; -1, for a page that is not
  // among the tabs, changes nothing.
  const int index = MainForm->WinePages->indexOf(MainForm->TabSheetBodrel);
  if (index >= 0) MainForm->WinePages->setTabText(index, ToQString(caption));
}

void MainSetUndoButton(bool enabled, const std::string& hint) {
  // Once closing has begun, late changes to the undo state are dropped and the button is left
  // alone.
  if (!MainForm || MainModuleClosing || MainCloseRequested) return;
  MainForm->SpeedButtonUndo->setToolTip(ToQString(hint));
  MainForm->SpeedButtonUndo->setEnabled(enabled);
}

}  // namespace drovel
