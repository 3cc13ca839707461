/*
 * Checks, with real files, how named lists and free text are written to disk and read back. Tests
 * compare raw bytes after a write, feed hand-made bytes to the reader, or send lines through both
 * and compare the result with the stored form. A list's name goes in as well as out: StrListNoName
 * tells the reader that the first line is already data. Writing makes a copy that then takes the
 * target's name, so some tests look at leftovers, failures and the release of the replaced file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <random>

#include "common/DoConfirm.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "ListFileOracle.h"
#include "common/Logger.h"
#include "TestSupport.h"
#include "common/TextFiles.h"
#include "common/Utils.h"

namespace drovel {
namespace {

using test::Dialogs;
using test::ReadFile;
using test::RunLogWrote;
using test::StoredForm;
using test::WriteFile;

class ListFileTest : public ::testing::Test {
 protected:
  // The folders must be set before Path is used, since it builds on BodrelsFolder. The log is
  // reset so that RunLogWrote looks at what this test caused.
  void SetUp() override {
    UtilSetDataFolders();
    LogReset();
  }
  std::string Path(const std::string& name) const { return BodrelsFolder + name; }
};

// The caller's name decides how the first line is read: StrListNoName makes it a list line,
// anything else has it taken as the name and stored back.
TStrList LoadOne(const std::string& file, std::string& name, bool entityMode = false, bool skipEmpty = false) {
  TStrList list;
  StrListLoad(file, {TListIn{&name, &list}}, nullptr, nullptr, entityMode, false, skipEmpty);
  return list;
}

TEST_F(ListFileTest, SingleListFilesHaveNoEofLine) {
  const std::string f = Path("single.txt");
  ASSERT_TRUE(StrListSaveToFile(f, "Header", {"alpha", "beta"}));
  EXPECT_EQ(ReadFile(f), "Header\r\nalpha\r\nbeta\r\n");
  ASSERT_TRUE(StrListSaveToFile(f, StrListNoName, {"alpha"}));
  EXPECT_EQ(ReadFile(f), "alpha\r\n");
}

TEST_F(ListFileTest, MultiListLayout) {
  const std::string f = Path("multi.bxt");
  TStrList records{"first line", "second line"}, empty, last{"tail"};
  // A null list leaves no trace in the file, neither name nor EOF, while an empty one keeps both.
  // The list under StrListNoName is written bare, without a closing EOF.
  ASSERT_TRUE(Str8ListsSaveToFile(f, 8, {{"Records", &records}, {"Empty", &empty}, {"Skipped", nullptr},
                                         {StrListNoName, &last}},
                                  "", ""));
  EXPECT_EQ(ReadFile(f), "Records\r\nfirst line\r\nsecond line\r\nEOF\r\nEmpty\r\nEOF\r\ntail\r\n");

  std::string n1 = "?", n2 = "?", n4 = StrListNoName;
  TStrList r1, r2, r4;
  // The null entry stands where the skipped list stood and uses up nothing in the file, so the
  // fourth entry gets "tail".
  StrListLoad(f, {{&n1, &r1}, {&n2, &r2}, {nullptr, nullptr}, {&n4, &r4}}, nullptr, nullptr, false, false, false);
  EXPECT_EQ(n1, "Records");
  EXPECT_EQ(r1, records);
  EXPECT_EQ(n2, "Empty");
  EXPECT_TRUE(r2.empty());
  EXPECT_EQ(n4, StrListNoName);
  EXPECT_EQ(r4, last);
}

TEST_F(ListFileTest, ALineSplicedOnItsWayOutIsWrittenAsTheWholeLineWouldBe) {
  // A piece put in place of some bytes, next to codes, at either end, and
  // lines whose first bytes or length the writer looks at.
  struct Case {
    std::string line;
    // Bytes from begin up to, but not including, end give way to middle. An end past the line
    // means up to its last byte: "line" with 2, 99 and "ne end" becomes "line end".
    size_t begin, end;
    std::string middle;
  } cases[] = {
      {"12,plain,'x'", 3, 8, "'0930001'"},
      {"1,a\\b+c\xE9,z", 2, 9, "m\xE9+\\"},
      {"abc", 1, 2, ""},
      {"?abc,def", 2, 3, "X"},
      {"!x", 1, 2, "yz"},
      {"E,F", 1, 2, "O"},
      {"line", 2, 99, "ne end"},
      {"xy", 0, 1, "EO"},
  };
  for (const Case& c : cases) {
    const TStrList lines{"first", c.line};
    TListOut spliced("Records", &lines), made("Records", &lines);
    // Returning false sends the line out as it is, which the first line checks. The pieces can
    // form something special only once joined: "E,F" with "O" over the comma becomes "EOF", which
    // must be coded or it would close the list.
    spliced.Splice = [&](size_t n, const std::string&, size_t& begin, size_t& end, std::string& middle) {
      if (n == 0) return false;
      begin = c.begin;
      end = c.end;
      middle = c.middle;
      return true;
    };
    // Builds the same line whole. The result is returned by reference, so it has to live in the
    // caller's scratch and not in a local string.
    made.Line = [&](size_t n, const std::string& line, std::string& scratch) -> const std::string& {
      if (n == 0) return line;
      // Both bounds are checked because substr throws when its start lies beyond the string, as 99
      // does for "line".
      scratch = line.substr(0, std::min(c.begin, line.size())) + c.middle +
                (c.end < line.size() ? line.substr(c.end) : std::string());
      return scratch;
    };
    TListPrewrite first, second;
    ASSERT_TRUE(Str8ListsWritePrewrite(Path("spliced.bxt"), 8, {spliced}, "", "", 0777, first));
    ASSERT_TRUE(StrListPutInPlace(first));
    ASSERT_TRUE(Str8ListsWritePrewrite(Path("made.bxt"), 8, {made}, "", "", 0777, second));
    ASSERT_TRUE(StrListPutInPlace(second));
    EXPECT_EQ(ReadFile(Path("spliced.bxt")), ReadFile(Path("made.bxt"))) << c.line;
  }
}

TEST_F(ListFileTest, EmptyListUnderNoNameGivesEmptyFileThatReplacesTarget) {
  const std::string f = Path("empty.txt");
  WriteFile(f, "old content\r\n");
  ASSERT_TRUE(StrListSaveToFile(f, StrListNoName, {}));
  EXPECT_EQ(ReadFile(f), "");
  TStrList list{"stale"};
  // A file of no bytes counts as a successful read, and the stale line has to go.
  EXPECT_TRUE(StrListLoadSingle(f, list));
  EXPECT_TRUE(list.empty());
}

TEST_F(ListFileTest, LineEscapesOnDisk) {
  struct Case {
    // Here file is the line on disk without its CR LF, and read is what the reader returns. The
    // reader takes off the guarding "?" and halves doubled backslashes but leaves number codes
    // alone, so "+" goes out as "?&#43;" and comes back as "&#43;".
    std::string line, file, read;
  } cases[] = {
      {"?", "??", "?"},
      {"!bang", "?!bang", "!bang"},
      {"x", "?x", "x"},
      {"+", "?&#43;", "&#43;"},
      {"a+b", "a&#43;b", "a&#43;b"},
      {"back\\slash", "back\\\\slash", "back\\slash"},
      {"two\r\nlines", "two&#013;&#010;lines", "two&#013;&#010;lines"},
      {"caf\xE9", "caf&#233;", "caf&#233;"},
      {"it's", "it's", "it's"},
      {"EOF", "&#069;OF", "&#069;OF"},
      {"", "", ""},
  };
  const std::string f = Path("escapes.txt");
  for (const Case& c : cases) {
    ASSERT_TRUE(StrListSaveToFile(f, StrListNoName, {c.line}));
    EXPECT_EQ(ReadFile(f), c.file + "\r\n") << c.line;
    // Set afresh for each case, because the load may write to the name and without this value the
    // only line would be taken as a name.
    std::string name = StrListNoName;
    EXPECT_EQ(LoadOne(f, name), TStrList{c.read}) << c.line;
  }
}

TEST_F(ListFileTest, DecodingGivesTheTextBack) {
  const TStrList lines{"a+b", "two\r\nlines", "caf\xE9", "one\\slash", "EOF", "?", "plain"};
  const std::string f = Path("decode.txt");
  ASSERT_TRUE(StrListSaveToFile(f, StrListNoName, lines));
  std::string name = StrListNoName;
  TStrList read = LoadOne(f, name);
  ASSERT_EQ(read.size(), lines.size());
  // The reader undoes only part of the coding; StrDecodeLine turns the remaining codes into bytes
  // again.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(StrDecodeLine(read[i]), lines[i]);
  // A doubled backslash comes back single once decoded.
  ASSERT_TRUE(StrListSaveToFile(f, StrListNoName, {"two\\\\slashes"}));
  // Two backslashes in memory are four on disk. The reader halves them to two and the decoder
  // halves them once more.
  EXPECT_EQ(StrDecodeLine(LoadOne(f, name).at(0)), "two\\slashes");
}

// A file of a few blocks, and one of megabytes, which is read a megabyte
// at a time: escapes and line ends fall across the blocks' ends.
TEST_F(ListFileTest, AnyBytesComeBackInTheirStoredForm) {
  for (int count : {3000, 80000}) {
    SCOPED_TRACE(count);
    // The fixed seed repeats the same lines on each run, so a failure can be reproduced.
    std::mt19937 random(20190722);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 40), pick(0, 9);
    const std::string alphabet = "?!+\\&#;EOF0123 \r\n";
    TStrList lines;
    for (int i = 0; i < count; ++i) {
      std::string line;
      int n = length(random);
      for (int k = 0; k < n; ++k) {
        // Mostly the bytes that escapes are made of, so that they meet often.
        line.push_back(pick(random) < 7 ? alphabet[size_t(byte(random)) % alphabet.size()] : char(byte(random)));
      }
      lines.push_back(line);
    }
    lines.push_back("EOF");
    // A code broken off by a backslash: the writer doubles the backslash, and the reader must not
    // take "&#12" for a finished code.
    lines.push_back("&#12\\x");
    const std::string f = Path("random.bxt");
    // A second list shows that the first ended at its own EOF. A coded "EOF" line that was taken
    // for the end would shift everything after it.
    TStrList after{"after"};
    ASSERT_TRUE(Str8ListsSaveToFile(f, 8, {{"Random", &lines}, {"After", &after}}, "", ""));
    for (bool entityMode : {false, true}) {
      std::string n1 = "", n2 = "";
      TStrList r1, r2;
      StrListLoad(f, {{&n1, &r1}, {&n2, &r2}}, nullptr, nullptr, entityMode, false, false);
      ASSERT_EQ(r1.size(), lines.size());
      // ASSERT stops at the first line that differs, where EXPECT could report tens of thousands.
      for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(r1[i], StoredForm(lines[i])) << i;
      EXPECT_EQ(n2, "After");
      EXPECT_EQ(r2, after);
    }
  }
}

TEST_F(ListFileTest, FreeTextComesBackAsWritten) {
  const std::string text =
      "Sequence+1\r\n?question\r\n!bang\r\nx\r\nback\\slash\r\ncaf\xE9 &#65; & more\r\nlone\rcr and lone\nlf\r\n\r\nend";
  const std::string f = Path("text.bxt");
  TStrList list{"line"};
  ASSERT_TRUE(Str8ListsSaveToFile(f, 8, {{"List", &list}}, "Config", text));
  std::string listName, textName = "?", readText;
  TStrList read;
  StrListLoad(f, {{&listName, &read}}, &textName, &readText, true, false, false);
  EXPECT_EQ(textName, "Config");
  // Unlike list lines, free text comes back with its raw bytes, "+" and lone CR or LF as they
  // were. The one change is the CR LF added after "end", which had none.
  EXPECT_EQ(readText, text + "\r\n");
  EXPECT_EQ(read, list);
}

TEST_F(ListFileTest, EofLineInFreeTextDecodesBack) {
  const std::string f = Path("texteof.bxt");
  ASSERT_TRUE(Str8ListsSaveToFile(f, 8, {}, "Config", "before\r\nEOF\r\nafter\r\n"));
  std::string textName = "?", text;
  StrListLoad(f, {}, &textName, &text, false, false, false);
  // The line is coded so that it cannot close the text early. Reading leaves the code in place,
  // and decoding the whole text at once restores it.
  EXPECT_EQ(text, "before\r\n&#069;OF\r\nafter\r\n");
  EXPECT_EQ(StrDecodeLine(text), "before\r\nEOF\r\nafter\r\n");
}

TEST_F(ListFileTest, EmptyNamedSectionDoesNotSwallowTheNextOne) {
  // A section written with an empty name has no name line, only its "EOF".
  const std::string f = Path("blank8.bxt");
  TStrList one{"record"}, eighth;
  ASSERT_TRUE(Str8ListsSaveToFile(f, 8, {{"Head", &one}, {"", &eighth}}, "Config", "settings"));
  // The second EOF in a row is the whole of the section with the empty name.
  EXPECT_EQ(ReadFile(f), "Head\r\nrecord\r\nEOF\r\nEOF\r\nConfig\r\nsettings\r\nEOF\r\n");
  std::string n1, n2 = "x", textName = "y", text;
  TStrList r1, r2;
  // Where a name is due the reader meets "EOF" and must take it as an empty name and an empty
  // list. Taken as a name, it would draw in "Config" and "settings" as lines.
  StrListLoad(f, {{&n1, &r1}, {&n2, &r2}}, &textName, &text, true, true, true);
  EXPECT_EQ(n2, "");
  EXPECT_TRUE(r2.empty());
  EXPECT_EQ(textName, "Config");
  EXPECT_EQ(text, "settings\r\n");
}

TEST_F(ListFileTest, CompactLinesWithTopBitEndsAndBackReferences) {
  const std::string f = Path("compact.txt");
  std::string bytes;
  bytes += "Chateau Margaux 2010\r\n";                          // 0
  // The length is given because the reference holds a zero byte, at which a plain literal would be
  // cut off. The byte after 0x80 is the number of the line to repeat, counted from 0.
  bytes += std::string("\x80\x00", 2) + " magnum\r\n";           // 1: line 0 + " magnum"
  bytes += std::string("ab") + char('c' + 128);                  // 2: "abc", ended by its top bit
  bytes += std::string("\x80\x02", 2) + "d" + char('e' + 128);   // 3: "abc" + "de"
  bytes += std::string("\x80\x01", 2) + "!\r\n";                 // 4: resolved line 1 + "!"
  bytes += std::string("\x80\x09", 2) + "orphan\r\n";            // 5: beyond the list: no prefix
  bytes += "a+" + std::string(1, char(0x69)) + "x\r\n";          // 6: "+" adds 128
  bytes += "?\\+?\r\n";                                          // 7: leading "?" dropped, "\" literal
  bytes += "lost without line end";
  WriteFile(f, bytes);
  std::string name = StrListNoName;
  TStrList list = LoadOne(f, name);
  TStrList expected{"Chateau Margaux 2010",
                    "Chateau Margaux 2010 magnum",
                    "abc",
                    "abcde",
                    "Chateau Margaux 2010 magnum!",
                    "orphan",
                    "a\xE9x",
                    "+?"};
  EXPECT_EQ(list, expected);
}

TEST_F(ListFileTest, BackReferenceChains) {
  // Line k refers to line k + 1; line 11 is plain.
  auto chain = [](int plainAt) {
    std::string bytes;
    // References point forward, so they can be resolved only after the later lines are known. For
    // k = 9 the number byte is 10, the same as LF, and must still be read as a number and not as a
    // line end.
    for (int k = 0; k < plainAt; ++k) bytes += std::string{char(0x80), char(k + 1)} + char('a' + k) + "\r\n";
    return bytes + "base\r\n";
  };
  std::string name = StrListNoName;
  const std::string f = Path("chain.txt");
  WriteFile(f, chain(10));  // line 0 reaches the plain line through 10 references
  EXPECT_EQ(LoadOne(f, name).at(0), "basejihgfedcba");
  WriteFile(f, chain(11));  // 11 references: too long
  TStrList list = LoadOne(f, name);
  EXPECT_EQ(list.at(0), "a");
  EXPECT_EQ(list.at(1), "basekjihgfedcb");
  // A line that names itself.
  WriteFile(f, std::string{char(0x80), char(0)} + "self\r\n");
  // A line that refers to itself must end the search, not loop, and keeps just its own text.
  EXPECT_EQ(LoadOne(f, name), TStrList{"self"});
}

TEST_F(ListFileTest, LineEndsOfOtherSystems) {
  const std::string f = Path("ends.txt");
  std::string name = StrListNoName;
  WriteFile(f, "a\nb\n");
  EXPECT_EQ(LoadOne(f, name), (TStrList{"a", "b"}));
  WriteFile(f, "a\r\rb\r\n");
  // Two CRs are two line ends with an empty line between them, not one pair; skipEmpty then leaves
  // that line out.
  EXPECT_EQ(LoadOne(f, name), (TStrList{"a", "", "b"}));
  EXPECT_EQ(LoadOne(f, name, false, true), (TStrList{"a", "b"}));
  WriteFile(f, "a\r\nb");
  // "b" has no line end, so the loader drops it.
  EXPECT_EQ(LoadOne(f, name), TStrList{"a"});
}

TEST_F(ListFileTest, ReturnNameOne) {
  const std::string f = Path("name1.txt");
  WriteFile(f, "The Name\r\nline\r\n");
  std::string name, out;
  TStrList list;
  StrListLoad(f, {{&name, &list}}, nullptr, nullptr, false, true, false, &out);
  EXPECT_EQ(out, "The Name");
  std::string none = StrListNoName;
  StrListLoad(f, {{&none, &list}}, nullptr, nullptr, false, true, false, &out);
  // With no name to return, the marker itself comes back and "The Name" counts as a list line,
  // which makes two.
  EXPECT_EQ(out, StrListNoName);
  EXPECT_EQ(list.size(), 2u);
}

TEST_F(ListFileTest, LoadSingleResult) {
  const std::string f = Path("single-result.txt");
  TStrList list{"stale"};
  std::string name = "stale";
  // A missing file is a success here: list and name are emptied and no dialog is shown, unlike
  // StrListLoad, which reports it.
  EXPECT_TRUE(StrListLoadSingle(Path("missing.txt"), name, list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(name, "");
  WriteFile(f, "\r\nline\r\n");
  name = "";
  // False refers to the empty name only; the list is still filled.
  EXPECT_FALSE(StrListLoadSingle(f, name, list));  // an empty name line
  EXPECT_EQ(list, TStrList{"line"});
  WriteFile(f, "Named\r\nline\r\n");
  EXPECT_TRUE(StrListLoadSingle(f, name, list));
  EXPECT_EQ(name, "Named");
  EXPECT_TRUE(Dialogs().Shown.empty());
}

TEST_F(ListFileTest, MissingFileGivesEmptyLinesAndAMessage) {
  const std::string f = Path("nowhere.bxt");
  std::string n1, n5;
  TStrList l1{"x"}, l2{"x"}, l5{"x"};
  // The message and its answer are set up before the call that brings up the dialog.
  Dialogs().Expect("Cannot Open " + f, mrOk);
  StrListLoad(f, {{&n1, &l1}, {nullptr, &l2}, {}, {}, {&n5, &l5}}, nullptr, nullptr, false, false, false);
  // After a failed open the first two lists hold one empty line each, while the fifth is simply
  // emptied. Callers must not take a size of 1 as proof that something was read.
  EXPECT_EQ(l1, TStrList{""});
  EXPECT_EQ(l2, TStrList{""});
  EXPECT_TRUE(l5.empty());
  EXPECT_TRUE(RunLogWrote("StrListLoad: Cannot Open " + f));

  StrListLoad("", {{&n1, &l1}}, nullptr, nullptr, false, false, false);
  EXPECT_EQ(l1, TStrList{""});
}

TEST_F(ListFileTest, FolderOrFifoGivenAsAFileIsReportedAndNeverWaitedOn) {
  const std::string folder = Path("a folder.bxt"), fifo = Path("a fifo.bxt");
  UtilForceFolder(folder);
  // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
  // here, so a reader that just opened the path would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {folder, fifo}) {
    std::string name = StrListNoName;
    TStrList list{"old"};
    Dialogs().Expect("Cannot Open " + path, mrOk);
    StrListLoad(path, {{&name, &list}}, nullptr, nullptr, false, false, false);
    EXPECT_EQ(list, TStrList{""}) << path;
  }
}

TEST_F(ListFileTest, WriteReplacesSafelyAndLeavesNoSideFiles) {
  const std::string f = Path("Home.bxt");
  WriteFile(f, "old\r\n");
  ::chmod(f.c_str(), 0600);
  TStrList list{"new"};
  ASSERT_TRUE(Str8ListsSaveToFile(f, 8, {{"Name", &list}}, "", ""));
  EXPECT_EQ(ReadFile(f), "Name\r\nnew\r\nEOF\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  // The new file takes over the permissions of the one it replaces. The mask removes the file type
  // bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  for (const std::string& side : {TempFolder + "Prewrite Home.bxt", TempFolder + "Previous Home.bxt",
                                  BodrelsFolder + "Prewrite Home.bxt", BodrelsFolder + "Pre write Home.bxt",
                                  BodrelsFolder + "Previous Home.bxt"}) {
    EXPECT_FALSE(FileExists(side)) << side;
  }
}

// The old file's name goes at once, and the file itself (its blocks) once
// nothing keeps it any more: at once without a scope, at the end of the
// last scope with one.
TEST_F(ListFileTest, TheReplacedFileIsLetGoOnceNoScopeKeepsIt) {
  const std::string f = Path("Kept.bxt");
  // Counts this process's open descriptors that lead to the replaced file. Linux still shows the
  // old path of a removed file, with a suffix, so the name is searched for and not compared whole.
  auto heldOld = [&] {
    int held = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      // The error code form keeps a descriptor that closes between listing and reading from
      // throwing.
      const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
      if (target.find("Previous Kept.bxt") != std::string::npos) ++held;
    }
    return held;
  };
  auto replace = [&](const std::string& text) {
    TStrList list{text};
    TListPrewrite prewrite;
    ASSERT_TRUE(Str8ListsWritePrewrite(f, 8, {{"Name", &list}}, "", "", 0777, prewrite));
    ASSERT_TRUE(StrListPutInPlace(prewrite));
    EXPECT_FALSE(FileExists(Path("Previous Kept.bxt")));
  };
  WriteFile(f, "first\r\n");
  {
    const TFreeLaterScope outer;
    {
      const TFreeLaterScope inner;
      replace("second");
      replace("third");
    }
    // Waiting first makes the count mean something: files still open after this are kept on
    // purpose and not just waiting their turn.
    StrListWaitFreed();
    // The two are the files holding "first" and "second"; "third" is the current one. The end of
    // the inner scope releases nothing while the outer one stands.
    EXPECT_EQ(heldOld(), 2) << "kept while a scope stands";
  }
  StrListWaitFreed();
  EXPECT_EQ(heldOld(), 0);
  replace("fourth");
  StrListWaitFreed();
  EXPECT_EQ(heldOld(), 0);
  EXPECT_EQ(ReadFile(f), "Name\r\nfourth\r\nEOF\r\n");
}

TEST_F(ListFileTest, FailedWriteLeavesTheTargetAlone) {
  const std::string f = Path("Keep.bxt");
  WriteFile(f, "precious\r\n");
  TStrList list{"new"};
  // The copy's name beside the target is taken by a folder.
  WriteFile(Path("Prewrite Keep.bxt/inside"), "x");
  // The write fails before the target is touched, so its old content stays.
  EXPECT_FALSE(StrListSaveToFile(f, "Name", list));
  EXPECT_EQ(ReadFile(f), "precious\r\n");
  EXPECT_TRUE(RunLogWrote("Write Rewrite not OK - " + f));

  // A target that cannot be made: its folder is a file.
  WriteFile(Path("plain file"), "x");
  const std::string impossible = Path("plain file/sub/Target.bxt");
  EXPECT_FALSE(StrListSaveToFile(impossible, "Name", list));
  EXPECT_TRUE(RunLogWrote("Write Rewrite not OK - " + impossible));

  // The copy cannot take the target's name (a folder stands there): the
  // folder stays, and no copy or previous file is left beside it.
  const std::string blocked = Path("Blocked.bxt");
  WriteFile(blocked + "/inside", "x");
  // Here the copy itself can be written and the failure comes at the rename, hence the different
  // log line. What was moved or made on the way has to be cleared up.
  EXPECT_FALSE(StrListSaveToFile(blocked, "Name", list));
  EXPECT_TRUE(RunLogWrote("Write Rename Prewrite not OK - " + blocked));
  EXPECT_EQ(ReadFile(blocked + "/inside"), "x");
  EXPECT_FALSE(FileExists(Path("Prewrite Blocked.bxt")));
  EXPECT_FALSE(FileExists(Path("Previous Blocked.bxt")));
}

TEST_F(ListFileTest, EncodeAndDecodeTables) {
  struct Case {
    std::string text;
    // True does not promise a change: "it's" and "a+b" give true yet encode to themselves. Unlike
    // the file writer, StrEncodeLine leaves "+" alone.
    bool needs;
    std::string encoded;
  } cases[] = {
      {"plain text", false, "plain text"},
      {"it's", true, "it's"},
      {"a+b", true, "a+b"},
      {"a\\b\r\xE9", true, "a\\\\b&#013;&#233;"},
      {std::string("\0", 1), true, "&#000;"},
      {"\x7F", false, "\x7F"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrNeedsEncoding(c.text), c.needs) << c.text;
    EXPECT_EQ(StrEncodeLine(c.text), c.encoded) << c.text;
    std::string inPlace = c.text;
    StrEncodeLineInPlace(inPlace);
    EXPECT_EQ(inPlace, c.encoded);
  }
  // Notes keep their line breaks and tabs; everything else is encoded alike.
  EXPECT_EQ(StrEncodeLineKeepBreaks("a\\b\r\n\t\xE9+\x01"), "a\\\\b\r\n\t&#233;+&#001;");
  EXPECT_EQ(StrEncodeLineKeepBreaks(""), "");

  struct Decode {
    // A code needs at least one digit but no semicolon. Its value wraps at 256, so 300 gives 44, a
    // comma. In "&#65\xBB" the last byte is a semicolon with its top bit set (59 + 128) and is
    // used up as the code's end.
    std::string text, decoded;
  } decodes[] = {
      {"&#233;t&#233;", "\xE9t\xE9"},
      {"&#65x", "Ax"},
      {"&#65&#66;", "AB"},
      {"&#300;", ","},
      {"&#65\xBB", "A"},
      {"&", "&"},
      {"&#", "&#"},
      {"&#;", "&#;"},
      {"a&b", "a&b"},
      {"a\\\\b\\c", "a\\b\\c"},
      {"", ""},
  };
  for (const Decode& d : decodes) {
    EXPECT_EQ(StrDecodeLine(d.text), d.decoded) << d.text;
    std::string inPlace = d.text;
    StrDecodeLineInPlace(inPlace);
    EXPECT_EQ(inPlace, d.decoded);
  }
  // The second line starts with the bytes of a back reference. Encoding treats them as plain
  // bytes, and the existing "&#233;" is not coded twice because "&" is left alone.
  TStrList list{"a+b\xE9", std::string{char(0x80), char(0)} + "&#233;"};
  StrListEncodeAll(list);
  EXPECT_EQ(list[0], "a+b&#233;");
  EXPECT_EQ(list[1], "&#128;&#000;&#233;");
}

TEST_F(ListFileTest, CountingLines) {
  const std::string f = Path("count.txt");
  EXPECT_EQ(StrListCountLines(Path("missing.txt")), 0);
  WriteFile(f, "one\r\ntwo\r\nthree\r\nEOF\r\nfour\r\n");
  // Counting stops at the first EOF line, which is not counted itself.
  EXPECT_EQ(StrListCountLines(f), 3);
  WriteFile(f, "one\r\ntwo");
  // An unfinished last line counts here, although the loader drops it.
  EXPECT_EQ(StrListCountLines(f), 2);
  auto lines = [](int n) {
    std::string bytes;
    bytes.reserve(size_t(n) * 8);
    for (int i = 0; i < n; ++i) bytes += "line\r\n";
    return bytes + "EOF\r\n";
  };
  WriteFile(f, lines(119999));
  EXPECT_EQ(StrListCountLines(f), 119999);
  WriteFile(f, lines(120000));
  TStrBuffer buffer;
  // With 120000 lines before EOF the fast count gives up and returns 0, not a partial count;
  // 119999 is the largest number checked to work.
  EXPECT_EQ(buffer.BufFastLinesTilFirstEOF(f), 0);
}

TEST_F(ListFileTest, BufferedReaderPairsCrWithLf) {
  const std::string f = Path("pairs.txt");
  WriteFile(f, "a\n\nb\r\n&#65;\r\n");
  TByteFile file(f);
  TStrBuffer buffer;
  TStrList lines;
  std::string line;
  while (buffer.BufReadLn(file, line, true)) lines.push_back(line);
  EXPECT_EQ(lines, (TStrList{"a", "", "b", "&#65;"}));

  TByteFile again(f);
  // The second pass gets a fresh file and buffer, so that nothing read ahead in the first can mix
  // in. With false as the last argument, codes are decoded.
  TStrBuffer decoding;
  lines.clear();
  while (decoding.BufReadLn(again, line, false)) lines.push_back(line);
  EXPECT_EQ(lines.back(), "A");

  // Through the block reader a LF at a line's start is always skipped.
  TByteFile block(f);
  lines.clear();
  while (StrListReadLine(block, line, false)) lines.push_back(line);
  // The empty line between "a" and "b" is lost because its LF is skipped, and the code stays
  // undecoded although false is passed here too.
  EXPECT_EQ(lines, (TStrList{"a", "b", "&#65;"}));
}

TEST_F(ListFileTest, ReadFromFileUpToEof) {
  const std::string f = Path("upto.txt");
  WriteFile(f, "Name\r\nline\r\nEOF\r\nmore\r\n");
  TStrBuffer buffer;
  std::string text = "stale";
  buffer.BufFastReadFromFile(f, text);
  // The name line is plain text to this reader; only the EOF line and what follows are left out.
  EXPECT_EQ(text, "Name\r\nline\r\n");
  buffer.BufFastReadFromFile(Path("missing.txt"), text);
  // A missing file empties the text, so no stale content is left for the caller.
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace drovel
