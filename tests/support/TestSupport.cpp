/*
 * Gives the suites file access, run-log lookups and the scripted dialog presenter. The two log
 * lookups differ in effect: RunLogHolds only looks through the waiting lines, while RunLogWrote
 * goes through LoggedTexts, which flushes them to the file and reads that back. A dialog put to
 * Present is recorded first, then matched against the front of Script, then against the Allowed
 * and Answered parts, and fails the test if Script is empty by then.
 */
#include "TestSupport.h"

#include <QDir>

#include <cctype>
#include <QFile>
#include <QFileInfo>

#include "common/Logger.h"
#include "common/Text1252.h"

namespace drovel::test {

void WriteFile(const std::string& path, const std::string& bytes) {
  QDir().mkpath(QFileInfo(ToQString(path)).absolutePath());
  QFile f(ToQString(path));
  // On failure this ends only WriteFile: the write is skipped, but the calling test runs on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
  f.write(bytes.data(), qint64(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  QFile f(ToQString(path));
  if (!f.open(QIODevice::ReadOnly)) return std::string();
  QByteArray b = f.readAll();
  return std::string(b.constData(), size_t(b.size()));
}

bool FileExists(const std::string& path) { return QFile::exists(ToQString(path)); }

std::string CaseName(const std::string& text) {
  std::string name;
  // isalnum is undefined for negative values, so a byte above 127 must go through unsigned char.
  for (char c : text) name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return name.empty() ? std::string("_") : name;
}

std::vector<std::string> LoggedTexts() {
  LogTraceFinalFlush();
  std::string text = ReadFile(LogFileName());
  std::vector<std::string> texts;
  size_t start = 0;
  // Text after the last CRLF is left out, so "t1 A\r\nt2 B" yields only "A".
  for (size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2) {
    std::string line = text.substr(start, pos - start);
    // With no space in the line, find gives npos, npos + 1 wraps to 0 and the whole line is kept.
    texts.push_back(line.substr(line.find(' ') + 1));
  }
  return texts;
}

bool RunLogHolds(const std::string& part) {
  for (const std::string& line : LogWaitingLines()) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

bool RunLogWrote(const std::string& part) {
  for (const std::string& line : LoggedTexts()) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

TDialogAnswer TScriptedDialogs::Present(const TDialogRequest& request) {
  Shown.push_back(request);
  // Only the front entry counts, and it wins over Allowed and Answered, so a dialog expected next
  // uses up its entry even when an allowed part fits it too.
  const bool scripted = !Script.empty() && request.Text.find(Script.front().TextPart) != std::string::npos;
  for (const std::string& part : Allowed) {
    if (!scripted && request.Text.find(part) != std::string::npos) return TDialogAnswer{mrOk, false, request.EditText};
  }
  for (const auto& [part, answer] : Answered) {
    if (!scripted && request.Text.find(part) != std::string::npos) return TDialogAnswer{answer, false, request.EditText};
  }
  if (Script.empty()) {
    ADD_FAILURE() << "Unexpected dialog: " << request.Text;
    return TDialogAnswer{mrCancel, false, request.EditText};
  }
  Expected next = Script.front();
  Script.pop_front();
  EXPECT_NE(request.Text.find(next.TextPart), std::string::npos)
      << "Dialog text \"" << request.Text << "\" lacks \"" << next.TextPart << "\"";
  if (!next.EditGiven) next.Answer.EditText = request.EditText;
  // The entry is already off Script, so a dialog raised by this action is matched against the one
  // after it.
  if (next.WhileShown) next.WhileShown();
  return next.Answer;
}

void TScriptedDialogs::Expect(const std::string& textPart, int modalResult, bool remember,
                              std::optional<std::string> editText) {
  Script.push_back(Expected{textPart, TDialogAnswer{modalResult, remember, editText.value_or(std::string())},
                            nullptr, editText.has_value()});
}

void TScriptedDialogs::ExpectAndDo(const std::string& textPart, int modalResult, std::function<void()> whileShown) {
  Script.push_back(Expected{textPart, TDialogAnswer{modalResult, false, std::string()}, std::move(whileShown)});
}

}  // namespace drovel::test
