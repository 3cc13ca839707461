/*
 * Runs the shared helpers for copying files, finding folders, opening links, sending mail and
 * pumping messages, and checks what reaches the world outside. The fixture puts a recorder in
 * place of the desktop's opener, so an opened address ends up in a list that the tests compare in
 * its encoded form. Message boxes are scripted beforehand through Dialogs(), and failures are also
 * looked up in the run log. The helpers work on process-wide state such as the folder names, the
 * Desktop hook, PATH and the pump counter, so each test sets what it needs or measures from a
 * starting value.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QObject>
#include <QThread>
#include <QUrl>

#include <sys/stat.h>

#include <cstdlib>
#include <thread>

#include "common/Desktop.h"
#include "common/DoConfirm.h"
#include "common/Logger.h"
#include "TestSupport.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Utils.h"

namespace drovel {
namespace {

using test::Dialogs;
using test::ReadFile;
using test::RunLogWrote;
using test::TestRoot;
using test::WriteFile;

class Utils : public ::testing::Test {
 protected:
  // The data folders are set first because the test bodies build their paths from TempFolder,
  // ConfigFolder and HelpFolder.
  void SetUp() override {
    UtilSetDataFolders();
    LogReset();
    // Stands for the desktop: takes the addresses the program opens.
    Desktop.OpenUrl = [this](const QUrl& url) {
      // The address is kept and success reported, so the code under test goes on as if a browser
      // or mail program had started.
      opened_.push_back(url);
      return true;
    };
  }
  // The hook captures this, while Desktop outlives the fixture. Left in place, it would write to a
  // destroyed opened_ on the next call.
  void TearDown() override { Desktop.OpenUrl = nullptr; }
  std::vector<std::string> Opened() const {
    std::vector<std::string> out;
    // The fully encoded form keeps percent escapes visible, so a test can tell an encoded "&" in a
    // subject from one that separates two fields.
    for (const QUrl& u : opened_) out.push_back(u.toString(QUrl::FullyEncoded).toStdString());
    return out;
  }
  // A stand-in for the desktop's mail tool; it writes its arguments, one a
  // line, to a file.
  std::string FakeMailTool(const std::string& firstLine) {
    // Returns the path of the file the script will write, not that of the script. The first line
    // is a parameter so that a test can also name an interpreter that does not exist and make the
    // start fail.
    const std::string bin = TestRoot() + "/bin";
    // The quoted "$@" keeps an argument with blanks in one piece. The redirection belongs to the
    // whole loop, so the file is created before the first argument is written to it.
    WriteFile(bin + "/xdg-email",
              firstLine + "\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + TestRoot() + "/mail-args\"\n");
    ::chmod((bin + "/xdg-email").c_str(), 0755);
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    return TestRoot() + "/mail-args";
  }
  std::vector<QUrl> opened_;
};

TEST_F(Utils, FileCopy) {
  std::string bytes;
  // Since 7 and 256 share no factor, the low byte runs through all 256 values, including zero, CR
  // and LF. A copy that treats the data as text would change them.
  for (int i = 0; i < 100000; ++i) bytes.push_back(char(i * 7));
  const std::string source = TempFolder + "source.bin", dest = TempFolder + "dest.bin";
  WriteFile(source, bytes);
  // The old destination is three times as long as the source, so a copy that does not shorten it
  // would leave a tail of "x" and fail the comparison.
  WriteFile(dest, std::string(300000, 'x'));
  EXPECT_TRUE(UtilFileCopy(source, dest));
  EXPECT_EQ(ReadFile(dest), bytes);
  EXPECT_TRUE(UtilFileCopy(source, dest, true));
  EXPECT_EQ(ReadFile(dest), bytes);
  // Onto itself: nothing is lost.
  EXPECT_TRUE(UtilFileCopy(source, source));
  EXPECT_EQ(ReadFile(source), bytes);

  EXPECT_FALSE(UtilFileCopy(TempFolder + "missing", dest));
  EXPECT_TRUE(RunLogWrote("UtilFileCopy " + TempFolder + "missing does not exist"));
  // The folder in this path does not exist, so the destination cannot be created although the
  // source is readable. That gives the ENOENT checked at the end.
  const std::string nowhere = TempFolder + "no folder/dest.bin";
  EXPECT_FALSE(UtilFileCopy(source, nowhere));
  // Both ways of copying were tried, each with its own run-log line.
  const std::vector<std::string> logged = test::LoggedTexts();
  for (const char* way : {"Stream", "Buffer"}) {
    const std::string line = "UtilFileCopy via " + std::string(way) + " from " + source + " to " + nowhere + " failed";
    EXPECT_NE(std::find(logged.begin(), logged.end(), line), logged.end()) << line;
  }
  // Both failure lines have "via" and the way after the function's name, so this shorter wording
  // must not turn up beside them.
  EXPECT_FALSE(RunLogWrote("UtilFileCopy from "));
  EXPECT_EQ(IOLastResult, ENOENT);
}

TEST_F(Utils, FoldersOfAPortableCopy) {
  EXPECT_EQ(DataRootFolder, ProgramFolder);
  EXPECT_EQ(ConfigFolder, ProgramFolder + "Config/");
  EXPECT_EQ(TempFolder, ProgramFolder + "Temp/");
  // The default folder is held without its closing slash and BodrelsFolder with one, so the two
  // cannot be compared or joined to a file name in the same way.
  EXPECT_EQ(DefaultBodrelFolder + "/", BodrelsFolder);
  for (const std::string* f : {&ConfigFolder, &BodrelsFolder, &LogFolder, &TempFolder, &WineriesFolder}) {
    EXPECT_TRUE(QFileInfo(ToQString(*f)).isDir()) << *f;
  }
  std::string path = "c:\\data\\home.bxt";
  UtilPathSlashes(path);
  EXPECT_EQ(path, "c:/data/home.bxt");
  EXPECT_EQ(UtilShellFolder(25), ProgramFolder + "Sounds/");
  EXPECT_EQ(UtilShellFolder(4), UtilDocumentsFolder() + "/");
  // Every kind from 0 to 26 must give a folder that ends in a slash, so a file name can be added
  // directly.
  for (int kind = 0; kind <= 26; ++kind) {
    std::string folder = UtilShellFolder(kind);
    EXPECT_FALSE(folder.empty()) << kind;
    EXPECT_EQ(folder.back(), '/') << kind;
  }
}

TEST_F(Utils, SelectFolderAsksTheDialog) {
  std::string asked;
  // The dialog is replaced by a function that notes the start folder and answers at once. It
  // refers to the local variable asked, which is why it is taken out again before the test ends.
  UtilSelectFolderDialog = [&](const std::string& start) {
    asked = start;
    return std::string("/chosen");
  };
  EXPECT_EQ(UtilSelectFolder("/start"), "/chosen");
  EXPECT_EQ(asked, "/start");
  // An empty start folder is replaced by the home folder before the dialog is asked.
  UtilSelectFolder("");
  EXPECT_EQ(asked, std::getenv("HOME"));
  UtilSelectFolderDialog = nullptr;
}

TEST_F(Utils, OpensOnlyWebMailAndOwnPages) {
  UtilOpenUrl("www.example.com/find?&q=a++b");
  UtilOpenUrl("https://example.com/x");
  UtilOpenUrl("mailto:someone@example.com");
  // Blanks alone open nothing and show no message, so the list below has four entries for five
  // calls.
  UtilOpenUrl("   ");
  const std::string page = HelpFolder + "index.html";
  WriteFile(page, "<html></html>");
  UtilOpenUrl(page);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"http://www.example.com/find?q=a+b", "https://example.com/x",
                                                 "mailto:someone@example.com",
                                                 QUrl::fromLocalFile(ToQString(page)).toString().toStdString()}));

  // The file has to exist, so that the last refusal below is due to where it lies and not to its
  // absence. Its path begins with HelpFolder but leaves it through "..".
  WriteFile(ConfigFolder + "Drovel.ini", "[Program]\n");
  for (const std::string& refused : std::vector<std::string>{"ftp://example.com", "file:///etc/passwd", "javascript:alert(1)",
                                    "/etc/passwd", "file://" + HelpFolder + "../Config/Drovel.ini"}) {
    // The answer is scripted before the call, because the message box comes up inside UtilOpenUrl.
    Dialogs().Expect("Cannot open " + refused, mrOk);
    UtilOpenUrl(refused);
  }
  EXPECT_EQ(Opened().size(), 4u);
}

// A mail link from data leaves with its address, subject and body only; a
// web address needs a host; a recipient that looks like an option is
// refused.
TEST_F(Utils, LinksFromDataLeaveOnlyInTheirPlainForm) {
  // The rows pair a link with what may leave. Of the query only subject and body remain, and their
  // names are matched without regard to case and written in lower case, so "?BODY=x" becomes
  // "?body=x". When no field is left, the question mark goes too.
  struct Case {
    std::string link;
    std::string opened;  // empty: refused
  } cases[] = {
      {"mailto:anna@example.com?subject=Hi&attach=/home/anna/.ssh/id_rsa&body=See%20you",
       "mailto:anna@example.com?subject=Hi&body=See%20you"},
      {"mailto:anna@example.com?cc=eve@example.com&bcc=eve@example.com&Attachment=%2Fetc%2Fpasswd",
       "mailto:anna@example.com"},
      {"mailto:anna@example.com,bob@example.org?BODY=x", "mailto:anna@example.com,bob@example.org?body=x"},
      {"mailto:--attach=/etc/passwd", ""},
      {"mailto:anna@example.com,%20-x", ""},
      {"http:///etc/passwd", ""},
      {"https://", ""},
      {"http://example.com", "http://example.com"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // The list grows over all rows, so each row is measured against the count before its own call.
    const size_t before = Opened().size();
    if (c.opened.empty()) Dialogs().Expect("Cannot open " + c.link, mrOk);
    UtilOpenUrl(c.link);
    if (c.opened.empty()) {
      EXPECT_EQ(Opened().size(), before);
    } else {
      // This must stop the test on failure, because back() on an empty list is undefined.
      ASSERT_EQ(Opened().size(), before + 1);
      EXPECT_EQ(Opened().back(), c.opened);
    }
  }
  // Nor does a mail tool ever get one.
  Dialogs().Expect("Cannot send mail to --attach=/etc/passwd", mrOk);
  EXPECT_EQ(UtilSendMail("s", "b", "", "", "", "", "--attach=/etc/passwd"), -1);
}

TEST_F(Utils, MailGoesOutAsAnEncodedLink) {
  // The address is picked out of the sentence after "MAILTO:" and put in lower case. The byte E9
  // is e acute in code page 1252 and leaves as UTF-8, "%C3%A9", while "&" and "=" are escaped so
  // that they stay inside the subject. In the next call the trailing comma is dropped, and empty
  // texts add no query.
  UtilSendEmailTo("Write to MAILTO:Sales@Example.com today", "Subj \xE9&x=1", "Line1\r\nLine2", "");
  UtilSendEmailTo("email:bob@example.org,", "", "", "");
  EXPECT_EQ(Opened(), (std::vector<std::string>{
                          "mailto:sales@example.com?subject=Subj%20%C3%A9%26x%3D1&body=Line1%0D%0ALine2",
                          "mailto:bob@example.org"}));
  EXPECT_TRUE(RunLogWrote("UtilSendEmailTo: mailto:sales@example.com"));
  EXPECT_TRUE(RunLogWrote("SendMail: RecipientName= [] RecipientEMail= [sales@example.com] Client= ["));
}

TEST_F(Utils, AttachmentsGoToTheMailToolAsArguments) {
  const std::string args = FakeMailTool("#!/bin/sh");
  const std::string attachment = TempFolder + "report.pdf";
  WriteFile(attachment, "%PDF");
  const std::string marker = TestRoot() + "/shell-ran";
  // If a shell ever parsed the body, either form of command substitution would create the marker
  // file. The text must arrive unchanged as one argument.
  EXPECT_EQ(UtilSendMail("Report", "See $(touch " + marker + ") `touch " + marker + "`", attachment, "Me",
                         "me@example.com", "You", "you@example.com"),
            0);
  // The tool runs as a process of its own, so its file may not be there yet when UtilSendMail
  // returns 0. The wait ends after ten seconds at most.
  QElapsedTimer waited;
  waited.start();
  while (!FileExists(args) && waited.elapsed() < 10000) QThread::msleep(20);
  // The file exists from the moment the script opens it, before its lines are written. The pause
  // gives the loop time to finish.
  QThread::msleep(100);
  EXPECT_EQ(ReadFile(args), "--subject\nReport\n--body\nSee $(touch " + marker + ") `touch " + marker +
                                "`\n--attach\n" + attachment + "\nyou@example.com\n");
  EXPECT_FALSE(FileExists(marker));
  EXPECT_TRUE(Opened().empty());
}

TEST_F(Utils, MailFailureIsShown) {
  // The script is found and executable, but its interpreter is absent, so the start itself fails
  // and the result is -1.
  FakeMailTool("#!/no/such/interpreter");
  const std::string attachment = TempFolder + "report.pdf";
  WriteFile(attachment, "%PDF");
  Dialogs().Expect("Problem sending mail (-1).", mrOk);
  UtilSendMailTo("you@example.com", "s", "b", attachment);
}

TEST_F(Utils, DefaultMailClientFromTheDesktopSettings) {
  // The same key stands first under another section with another program, so a reader that ignores
  // section names would return "other.desktop". Of the list in the right section the first entry
  // counts.
  WriteFile(std::string(std::getenv("XDG_CONFIG_HOME")) + "/mimeapps.list",
            "[Added Associations]\nx-scheme-handler/mailto=other.desktop;\n"
            "[Default Applications]\ntext/html=browser.desktop\nx-scheme-handler/mailto=mailer.desktop;other;\n");
  EXPECT_EQ(UtilDefaultMailClient(), "mailer.desktop");
}

TEST_F(Utils, MessagePumpRunsEverySecondCall) {
  // The counter belongs to the process and may already have moved, so only differences are
  // compared.
  const int start = UtilPumpCount();
  std::vector<int> pumped;
  // Unforced calls take turns: the first pumps, the second is skipped, the third pumps. The forced
  // fourth call pumps and also counts as a turn, so the fifth is skipped and the sixth pumps
  // again.
  for (bool force : {false, false, false, true, false, false, false}) {
    UtilProcessMessages(force);
    pumped.push_back(UtilPumpCount() - start);
  }
  EXPECT_EQ(pumped, (std::vector<int>{1, 1, 2, 3, 3, 4, 4}));
  int before = UtilPumpCount();
  // Off the main thread even a forced call must leave the counter alone. The join makes sure the
  // call is over before the counter is read.
  std::thread([] { UtilProcessMessages(true); }).join();
  EXPECT_EQ(UtilPumpCount(), before);
}

TEST_F(Utils, UserName) {
  std::string name = UtilUserName();
  EXPECT_FALSE(name.empty());
  EXPECT_NE(name, "Unknown");
}

}  // namespace
}  // namespace drovel

