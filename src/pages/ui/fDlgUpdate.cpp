/*
 * Builds a dialog that sets a wine's stored values on the left beside suggested values on the
 * right, and carries both between a TUpdateDialog and the widgets. DlgUpdateShow constructs the
 * form, Fill copies the record in, the user or the hook works on it, and Read writes the right
 * side and the check boxes back. Fill and Read walk the same table from FieldsOf, which keeps a
 * text, its check box and its flag together. The winery details are handled apart from that table.
 * The constructor has to finish first, because the table copies the widget pointers it sets.
 */
#include "pages/ui/fDlgUpdate.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <vector>

#include "common/DoConfirm.h"
#include "common/Text1252.h"
#include "pages/UpdateFromGuide.h"

namespace drovel {

namespace {

// The drinking-window fields hold a year or a date: a shorter box would cut
// a suggestion that is read back from it.
constexpr int DateLength = 11;

// The index is the row number in both panels, so the order must match BodrelEdits, ReferenceEdits
// and the pointer arrays in the constructor.
const char* const Captions[] = {"Peak", "Hold Until", "Taste Next", "Drink By", "Wine Merit", "Value Guide", "Barcode"};

struct TEditSpec {
  const char* Name;
  // Goes to setMaxLength, which cuts text set by code as well as typed text. A ten-character date
  // such as 2005-01-31 fits a DateLength box whole.
  int Length;
  const char* Hint;
};
const TEditSpec BodrelEdits[] = {
    {"sBodrelPeak", 4, "When this wine will be at its 'best'"},
    {"sBodrelHoldTil", DateLength, "When does the maturity change from Improving to Drink Now"},
    {"sBodrelTasteNext", DateLength, "When should I next taste a bottle of this wine"},
    {"sBodrelDrinkBy", DateLength, "When does the maturity change from Drink Now to Mature"},
    {"sBodrelMerit", 3, "Computed rating (1 to 10) for this wine"},
    {"sBodrelValue", 7, "Approximate retail value of this wine (eg: $200)"},
    {"sBodrelBarcode", 14, "Barcode printed on the label"}};
// Same row order as BodrelEdits, but with its own hints. The lengths weigh more here, since Read
// takes these texts back into the record.
const TEditSpec ReferenceEdits[] = {
    {"sReferencePeak", 4, "When this wine will be at its 'best' (eg: 2005)"},
    {"sReferenceHoldTil", DateLength, "When the maturity changes from Improving to Drink Now"},
    {"sReferenceTasteNext", DateLength, "When to next taste a bottle of this wine"},
    {"sReferenceDrinkBy", DateLength, "When the maturity changes from Drink Now to Mature"},
    {"sReferenceMerit", 3, "Computed rating (1 to 100) for this wine"},
    {"sReferenceValue", 7, "Approximate retail value per bottle"},
    {"sReferenceBarcode", 14, "Barcode printed on the bottle"}};

// Rows are 28 pixels apart and 24 high: row 0 starts at y 24 and row 6 at 24 + 6 * 28 = 192. The
// parent owns the new widget.
QLineEdit* Edit(QWidget* parent, const TEditSpec& spec, int row) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(spec.Name);
  e->setGeometry(96, 24 + row * 28, 104, 24);
  e->setMaxLength(spec.Length);
  e->setToolTip(spec.Hint);
  return e;
}

// Uses the same row formula as Edit so that a caption lines up with its box. It ends at x 94, just
// before the box at 96.
QLabel* Caption(QWidget* parent, int row, const char* text) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(8, 24 + row * 28, 86, 24);
  return l;
}

QPlainTextEdit* Memo(QWidget* parent, const char* name, bool readOnly) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(name);
  m->setToolTip("Winery Details");
  m->setReadOnly(readOnly);
  // Below the seven rows and the 28 pixels of the details heading: y is 24 + 196 + 28 = 248, and
  // the bottom at 358 stays inside the 376 high panel.
  m->setGeometry(8, 24 + 7 * 28 + 28, 212, 110);
  return m;
}

QString Q(const std::string& s) { return ToQString(s); }
std::string S(const QString& s) { return FromQString(s); }

// Turns the editor's line ends into CR LF, so "a\nb" becomes "a\r\nb". A CR already in the text is
// dropped, otherwise a CR LF pair would come out with two CRs.
std::string MemoText(const QPlainTextEdit* m) {
  std::string out;
  for (char c : FromQString(m->toPlainText())) {
    if (c == '\n') out += "\r\n";
    else if (c != '\r') out += c;
  }
  return out;
}

}  // namespace

TDlgUpdate::TDlgUpdate(QWidget* parent) : QDialog(parent) {
  setObjectName("DlgUpdate");
  setWindowTitle("Update Bodrel from Reference");
  setFixedSize(485, 459);
  LabelBodrelWine = new QLabel(this);
  LabelBodrelWine->setObjectName("LabelBodrelWine");
  LabelBodrelWine->setGeometry(8, 2, 469, 34);
  LabelBodrelWine->setWordWrap(true);
  QFont bold = LabelBodrelWine->font();
  bold.setBold(true);
  LabelBodrelWine->setFont(bold);

  PanelBodrel = new QGroupBox(" Current information in Bodrel", this);
  PanelBodrel->setObjectName("PanelBodrel");
  PanelBodrel->setGeometry(8, 38, 230, 376);
  PanelReference = new QGroupBox(" Suggested change to Bodrel", this);
  PanelReference->setObjectName("PanelReference");
  PanelReference->setGeometry(246, 38, 231, 376);
  for (int i = 0; i < 7; ++i) Caption(PanelBodrel, i, Captions[i]);
  // Holds the addresses of the members, not their values, so that the loop can assign them. Entry
  // i receives the box built from BodrelEdits[i].
  QLineEdit** bodrel[] = {&sBodrelPeak,  &sBodrelHoldTil, &sBodrelTasteNext, &sBodrelDrinkBy,
                          &sBodrelMerit, &sBodrelValue,   &sBodrelBarcode};
  for (int i = 0; i < 7; ++i) *bodrel[i] = Edit(PanelBodrel, BodrelEdits[i], i);
  // This list copies the pointers, so it must come after the loop that sets them.
  for (QLineEdit* e : {sBodrelPeak, sBodrelHoldTil, sBodrelTasteNext, sBodrelDrinkBy, sBodrelMerit, sBodrelValue,
                       sBodrelBarcode}) {
    e->setReadOnly(true);
    e->setStyleSheet("background: palette(button);");
  }
  auto* details = new QLabel("Winery Details", PanelBodrel);
  details->setGeometry(8, 24 + 7 * 28, 200, 24);
  MemoBodrelWineryDetails = Memo(PanelBodrel, "MemoBodrelWineryDetails", true);
  MemoBodrelWineryDetails->setStyleSheet("background: palette(button);");

  LabelReferencePeak = Caption(PanelReference, 0, "Peak");
  LabelReferencePeak->setObjectName("LabelReferencePeak");
  // Row 0 is left out because its label is built above as a member whose text Fill replaces. Row 4
  // is "Wine Merit" and gets a name by which the next line can find it.
  for (int i = 1; i < 7; ++i) Caption(PanelReference, i, Captions[i])->setObjectName(i == 4 ? "LabelReferenceMerit" : "");
  LabelReferenceMerit = PanelReference->findChild<QLabel*>("LabelReferenceMerit");
  QLineEdit** reference[] = {&sReferencePeak,  &sReferenceHoldTil, &sReferenceTasteNext, &sReferenceDrinkBy,
                             &sReferenceMerit, &sReferenceValue,   &sReferenceBarcode};
  for (int i = 0; i < 7; ++i) *reference[i] = Edit(PanelReference, ReferenceEdits[i], i);
  // A suggested barcode can be left out through its check box but not typed over.
  sReferenceBarcode->setReadOnly(true);
  auto box = [this](const char* name, int row) {
    auto* c = new QCheckBox(PanelReference);
    c->setObjectName(name);
    c->setChecked(true);
    c->setGeometry(206, 24 + row * 28, 20, 24);
    // The clicked signal comes from the user's click and not from setChecked, so code that sets a
    // box must call DoDlgUpdateCheckClick itself.
    connect(c, &QCheckBox::clicked, this, [this, c] { DoDlgUpdateCheckClick(*this, c); });
    return c;
  };
  CheckBoxPeak = box("CheckBoxPeak", 0);
  CheckBoxHoldTil = box("CheckBoxHoldTil", 1);
  CheckboxTasteNext = box("CheckboxTasteNext", 2);
  CheckBoxDrinkBy = box("CheckBoxDrinkBy", 3);
  CheckBoxMerit = box("CheckBoxMerit", 4);
  CheckBoxValue = box("CheckBoxValue", 5);
  CheckBoxBarcode = box("CheckBoxBarcode", 6);
  // Built without the helper above because it sits in the heading row, carries a caption and has
  // no hint or colour to update.
  CheckboxDetails = new QCheckBox("Winery Details", PanelReference);
  CheckboxDetails->setObjectName("CheckboxDetails");
  CheckboxDetails->setChecked(true);
  CheckboxDetails->setGeometry(8, 24 + 7 * 28, 200, 24);
  MemoReferenceWineryDetails = Memo(PanelReference, "MemoReferenceWineryDetails", true);

  auto button = [this](const char* text, const char* name, int x, int result) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setGeometry(x, 422, 100, 28);
    // done() closes the dialog and stores the result that exec() or result() then gives. The value
    // is captured by copy because the lambda outlives this call.
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
  };
  ButtonChange = button("Change", "ButtonChange", 40, mrYes);
  ButtonChange->setDefault(true);
  ButtonChangeAll = button("Change All", "ButtonChangeAll", 145, mrOk);
  ButtonIgnore = button("Ignore", "ButtonIgnore", 250, mrIgnore);
  CancelBtn = button("Cancel", "CancelBtn", 355, mrCancel);
}

namespace {

// The suggestion fields with their record texts and check boxes.
struct TFieldOf {
  QLineEdit* Bodrel;
  QLineEdit* Reference;
  // A pointer to member, so one entry picks the same text out of both the Bodrel and the Reference
  // part of the record.
  std::string TUpdateFields::*Text;
  QCheckBox* Box;
  bool TUpdateChecks::*Check;
};

// Builds the table anew on each call from the form's current pointers and owns none of the
// widgets. The details are absent because they live in a multi-line editor whose line ends need
// converting.
std::vector<TFieldOf> FieldsOf(const TDlgUpdate& f) {
  using F = TUpdateFields;
  using C = TUpdateChecks;
  return {{f.sBodrelPeak, f.sReferencePeak, &F::Peak, f.CheckBoxPeak, &C::Peak},
          {f.sBodrelHoldTil, f.sReferenceHoldTil, &F::HoldTil, f.CheckBoxHoldTil, &C::HoldTil},
          {f.sBodrelTasteNext, f.sReferenceTasteNext, &F::TasteNext, f.CheckboxTasteNext, &C::TasteNext},
          {f.sBodrelDrinkBy, f.sReferenceDrinkBy, &F::DrinkBy, f.CheckBoxDrinkBy, &C::DrinkBy},
          {f.sBodrelMerit, f.sReferenceMerit, &F::Merit, f.CheckBoxMerit, &C::Merit},
          {f.sBodrelValue, f.sReferenceValue, &F::Value, f.CheckBoxValue, &C::Value},
          {f.sBodrelBarcode, f.sReferenceBarcode, &F::Barcode, f.CheckBoxBarcode, &C::Barcode}};
}

}  // namespace

void TDlgUpdate::Fill(const TUpdateDialog& d) {
  LabelBodrelWine->setText(Q(d.Heading));
  LabelReferencePeak->setText(Q(d.PeakCaption));
  for (const TFieldOf& f : FieldsOf(*this)) {
    f.Bodrel->setText(Q(d.Bodrel.*f.Text));
    f.Reference->setText(Q(d.Reference.*f.Text));
    f.Box->setChecked(d.Checks.*f.Check);
    // setChecked sends no clicked signal, so the hint and colour are brought into line here.
    DoDlgUpdateCheckClick(*this, f.Box);
  }
  MemoBodrelWineryDetails->setPlainText(Q(d.Bodrel.Details));
  MemoReferenceWineryDetails->setPlainText(Q(d.Reference.Details));
  CheckboxDetails->setChecked(d.Checks.Details);
}

// Takes back only what the user can alter. The heading, the peak caption and the stored values in
// the record stay as they were.
void TDlgUpdate::Read(TUpdateDialog& d) const {
  for (const TFieldOf& f : FieldsOf(*this)) {
    d.Reference.*f.Text = S(f.Reference->text());
    d.Checks.*f.Check = f.Box->isChecked();
  }
  d.Reference.Details = MemoText(MemoReferenceWineryDetails);
  d.Checks.Details = CheckboxDetails->isChecked();
}

// Finds the box by pointer, so the order of the table doesn't matter. A box that isn't listed,
// such as CheckboxDetails, changes nothing.
void DoDlgUpdateCheckClick(TDlgUpdate& form, QCheckBox* box) {
  const std::pair<QCheckBox*, std::pair<QLineEdit*, const char*>> fields[] = {
      {form.CheckBoxPeak, {form.sReferencePeak, "Peak"}},
      {form.CheckBoxMerit, {form.sReferenceMerit, "Merit"}},
      {form.CheckBoxValue, {form.sReferenceValue, "Value"}},
      {form.CheckBoxBarcode, {form.sReferenceBarcode, "Barcode"}},
      {form.CheckBoxHoldTil, {form.sReferenceHoldTil, "Hold Until"}},
      {form.CheckboxTasteNext, {form.sReferenceTasteNext, "Taste Next"}},
      {form.CheckBoxDrinkBy, {form.sReferenceDrinkBy, "Drink By"}},
  };
  for (const auto& [b, field] : fields) {
    if (b != box) continue;
    const bool on = box->isChecked();
    box->setToolTip(ToQString(UpdateSetCheckHint(on, field.second)));
    // Only the colour changes: an unticked suggestion looks like the read-only fields on the left,
    // yet its text is kept and Read still returns it.
    field.first->setStyleSheet(on ? "background: white;" : "background: palette(button);");
  }
}

// The record is both input and output. It is written back whatever button was used, Cancel
// included, so a caller must go by the result before using the suggestions.
int DlgUpdateShow(TUpdateDialog& d) {
  TDlgUpdate form(QApplication::activeWindow());
  form.Fill(d);
  int result = mrCancel;
  if (DlgUpdateExecHook) {
    // The hook runs in place of exec(), so its answer is fetched from result() afterwards.
    DlgUpdateExecHook(form);
    result = form.result();
  } else {
    result = form.exec();
  }
  // Closed by the window's own button: as Cancel.
  if (result != mrYes && result != mrOk && result != mrIgnore) result = mrCancel;
  form.Read(d);
  return result;
}

}  // namespace drovel
