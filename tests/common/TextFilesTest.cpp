/*
 * Writes small files with exact bytes into a scratch folder and reads them back through the text
 * file routines, mainly to pin down line endings, missing files and the end of a file. Two ways of
 * reading are covered: whole files at once, and line by line from an open TTextFile, where "EOF"
 * marks the end. The last test works on names alone and touches no file.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/CommonTypes.h"
#include "common/TextFiles.h"

namespace drovel {
namespace {

using test::ReadFile;
using test::TestRoot;
using test::WriteFile;

std::string Path(const std::string& name) { return TestRoot() + "/files/" + name; }

// Any line ending is accepted, and the text form gives CR LF after each line, even where the last
// line had none. Blank lines at the end stay in the text but are dropped from the list: the first
// case has one in its text and still lists just a and b.
TEST(TextFiles, ReadingLines) {
  struct Case {
    std::string bytes;
    TStrList lines;
    std::string text;
  } cases[] = {
      {"a\r\nb\r\n\r\n", {"a", "b"}, "a\r\nb\r\n\r\n"},
      {"a\nb\n", {"a", "b"}, "a\r\nb\r\n"},
      {"a\rb", {"a", "b"}, "a\r\nb\r\n"},
      {"a\n\nb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
      {"", {}, ""},
  };
  const std::string f = Path("lines.txt");
  for (const Case& c : cases) {
    WriteFile(f, c.bytes);
    EXPECT_EQ(FileReadLinesToList(f), c.lines) << c.bytes;
    EXPECT_EQ(FileReadAllText(f), c.text) << c.bytes;
  }
  WriteFile(f, "first\r\nsecond\nthird");
  EXPECT_EQ(FileReadFirstLine(f), "first");
  EXPECT_EQ(FileReadTextSkipLines(f, 1), "second\r\nthird\r\n");
  // Skipping more lines than the file has gives an empty text, not an error.
  EXPECT_EQ(FileReadTextSkipLines(f, 5), "");
}

TEST(TextFiles, MissingFilesReadAsEmpty) {
  const std::string missing = Path("missing.txt");
  EXPECT_TRUE(FileReadLinesToList(missing).empty());
  EXPECT_EQ(FileReadAllText(missing), "");
  EXPECT_EQ(FileReadTextSkipLines(missing, 1), "");
  EXPECT_EQ(FileReadFirstLine(missing), "");
  // A missing file reports -1, which keeps it apart from an empty file with size 0.
  EXPECT_EQ(FileGetSize(missing), -1);
  EXPECT_FALSE(FileExists(missing));
  // These calls have no result to check; they must simply return for a missing file or an empty
  // name.
  FileDeleteIfExists(missing);
  FileDeleteIfExists("");
  FileDeleteIfEmpty(missing);
}

TEST(TextFiles, WritingAndSizes) {
  const std::string f = Path("written.txt");
  // The old content is longer than the new, so any of it left behind would show in the bytes and
  // the size.
  WriteFile(f, "a much longer old content");
  IOLastResult = 0;
  // The text has a zero byte in the middle, so its length of 11 is given explicitly; without it
  // the string would end at "exact".
  FileWriteText(f, std::string("exact\0bytes", 11));
  EXPECT_EQ(IOLastResult, 0);
  EXPECT_EQ(ReadFile(f), std::string("exact\0bytes", 11));
  EXPECT_EQ(FileGetSize(f), 11);
  FileDeleteIfEmpty(f);
  EXPECT_TRUE(FileExists(f));
  FileWriteText(f, "");
  EXPECT_EQ(FileGetSize(f), 0);
  FileDeleteIfEmpty(f);
  EXPECT_FALSE(FileExists(f));

  // The writer does not create the folder. It reports the failure through the global IOLastResult,
  // which is set back to 0 for the tests that follow.
  FileWriteText(Path("no folder/x.txt"), "x");
  EXPECT_NE(IOLastResult, 0);
  IOLastResult = 0;
}

TEST(TextFiles, ImportLinesOfEveryEnding) {
  struct Case {
    std::string bytes;
    TStrList lines;
  } cases[] = {
      {"one\ntwo\nthree", {"one", "two", "three", "EOF"}},
      {"one\r\n\r\ntwo\r\n", {"one", "", "two", "EOF"}},
      {"one\rtwo", {"one", "two", "EOF"}},
      {"", {"EOF"}},
  };
  const std::string f = Path("import.txt");
  for (const Case& c : cases) {
    WriteFile(f, c.bytes);
    TTextFile file(f);
    TStrList lines;
    std::string line;
    do {
      StrReadTextLine(file, line);
      // The marker is collected too, which is why each expected list ends with it. The limit of 10
      // stops the loop if the marker never comes.
      lines.push_back(line);
    } while (line != "EOF" && lines.size() < 10);
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
}

// Reading a1 may leave a2 and a3 waiting in a buffer; the next read from the other file must not
// receive them.
TEST(TextFiles, PendingTextBelongsToItsFile) {
  const std::string a = Path("a.txt"), b = Path("b.txt");
  WriteFile(a, "a1\na2\na3\n");
  WriteFile(b, "b1\r\n");
  TTextFile fa(a), fb(b);
  std::string line;
  StrReadTextLine(fa, line);
  EXPECT_EQ(line, "a1");
  StrReadTextLine(fb, line);
  EXPECT_EQ(line, "b1");
}

// A dot in a folder name is no extension, as "/d/v1.0/name" shows. Replacing an extension ignores
// case and changes each place it occurs in the file name, but leaves the folder "old.CSV" alone.
TEST(TextFiles, FileNames) {
  EXPECT_EQ(FileNameFolder("/d/sub/x.csv"), "/d/sub/");
  EXPECT_EQ(FileNameFolder("x.csv"), "");
  EXPECT_EQ(FileNameOnly("/d/sub/x.csv"), "x.csv");
  EXPECT_EQ(FileNameExt("/d/v1.0/name"), "");
  EXPECT_EQ(FileNameExt("/d/home.BXT"), ".BXT");
  EXPECT_EQ(FileNameWithDefaultFolder("x.csv", "/d/"), "/d/x.csv");
  EXPECT_EQ(FileNameWithDefaultFolder("x.csv", "/d"), "/d/x.csv");
  EXPECT_EQ(FileNameWithDefaultFolder("/a/x.csv", "/d/"), "/a/x.csv");
  EXPECT_EQ(FileNameReplaceExt("/data/old.CSV/Wine.CSV-copy.csv", ".bxt"), "/data/old.CSV/Wine.bxt-copy.bxt");
  EXPECT_EQ(FileNameReplaceExt("/data/noext", ".bxt"), "/data/noext");
}

}  // namespace
}  // namespace drovel
