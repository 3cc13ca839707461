// The lock file beside an open bodrel: who holds it, when it is a leftover,
// the one-step creation, and whatever a hostile folder plants in its place.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "BodrelFixture.h"
#include "common/Utils.h"

namespace drovel::test {
namespace {

class LockFile : public HomeBodrelTest {
 protected:
  void SetUp() override {
    HomeBodrelTest::SetUp();
    WriteBodrelFile(Home, IOBodrelHeaderLine("", ""), {StoredLine(Wine(1))});
  }
  void TearDown() override {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    HomeBodrelTest::TearDown();
  }

  // A process of this program that runs until the test ends.
  pid_t RunningTwin() {
    child_ = ::fork();
    if (child_ == 0) {
      for (;;) ::pause();
    }
    return child_;
  }
  // The number of a process of this program that has ended.
  static pid_t EndedTwin() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
  }
  static std::string Held(const std::string& host, long process) {
    return IOBodrelLockText(TLockHolder{UtilUserName(), host, process});
  }
  static std::string Own() { return IOBodrelLockText(IOBodrelLockSelf()); }

 private:
  pid_t child_ = 0;
};

TEST_F(LockFile, NamesUserHostAndProcess) {
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_EQ(ReadFile(Lock), UtilUserName() + " on " + UtilHostName() + " (process " + std::to_string(::getpid()) + ")");

  struct Case {
    std::string text;
    bool parsed;
    TLockHolder holder;
  } cases[] = {
      {"anna on cellar-pc (process 4242)", true, {"anna", "cellar-pc", 4242}},
      {"anna on the hill on cellar-pc (process 7)\r\n", true, {"anna on the hill", "cellar-pc", 7}},
      {"anna", false, {}},  // an earlier build wrote the user alone
      {"anna on cellar-pc (process 12x)", false, {}},
      {"anna on cellar-pc (process 99999999999999)", false, {}},
      {" on cellar-pc (process 1)", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    TLockHolder holder;
    EXPECT_EQ(IOBodrelParseLockText(c.text, holder), c.parsed) << c.text;
    if (!c.parsed) continue;
    EXPECT_EQ(holder.User, c.holder.User) << c.text;
    EXPECT_EQ(holder.Host, c.holder.Host) << c.text;
    EXPECT_EQ(holder.Process, c.holder.Process) << c.text;
  }
}

// Only this machine can tell that a lock's process has ended; every other
// lock, the same user's included, is asked about.
TEST_F(LockFile, ALeftoverIsALockOfThisHostWhoseProcessEnded) {
  struct Case {
    const char* what;
    std::string lock;
    bool asked;
  };
  const std::string host = UtilHostName();
  const Case cases[] = {
      {"an ended process here", Held(host, EndedTwin()), false},
      {"this very process", Own(), false},
      {"a number another program took since", Held(host, ::getppid()), false},
      {"a running twin here (another login)", Held(host, RunningTwin()), true},
      {"another machine, whatever the number", Held("other-" + host, ::getpid()), true},
      {"the user alone, as earlier builds wrote it", UtilUserName(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(Lock, c.lock);
    if (c.asked) {
      Dialogs().Expect(Home + " is currently opened by " + c.lock + "\r\nDo you want to open it again?", mrCancel);
      EXPECT_FALSE(BodrelUserOpenBodrel(Home));
      EXPECT_EQ(ReadFile(Lock), c.lock);
      EXPECT_FALSE(BodrelIsOpen);
    } else {
      ASSERT_TRUE(BodrelUserOpenBodrel(Home));
      EXPECT_EQ(ReadFile(Lock), Own());
      ASSERT_TRUE(IOBodrelClose());
      EXPECT_FALSE(test::FileExists(Lock));
    }
  }
}

TEST_F(LockFile, OnlyOneOfTwoOpensAtTheSameInstantGetsIt) {
  constexpr int Racers = 8;
  for (int round = 0; round < 20; ++round) {
    ::unlink(Lock.c_str());
    std::atomic<int> ready{0}, won{0};
    std::vector<std::thread> racers;
    for (int k = 0; k < Racers; ++k) {
      racers.emplace_back([&, k] {
        ++ready;
        while (ready < Racers) {
        }
        if (IOBodrelCreateLockFile(Lock, "racer " + std::to_string(k))) ++won;
      });
    }
    for (std::thread& t : racers) t.join();
    ASSERT_EQ(won, 1) << "round " << round;
    EXPECT_EQ(ReadFile(Lock).rfind("racer ", 0), 0u);
  }
  errno = 0;
  EXPECT_FALSE(IOBodrelCreateLockFile(Lock, "late"));
  EXPECT_EQ(errno, EEXIST);
}

// Whatever is planted at the lock's name is asked about as an unknown
// holder, never followed, waited on or read whole, and on OK only the entry
// itself is replaced.
TEST_F(LockFile, PlantedEntriesAreNeverFollowedWaitedOnOrReadWhole) {
  const std::string victim = TestRoot() + "/victim.txt", dangling = TestRoot() + "/made-by-the-lock.txt";
  WriteFile(victim, "precious");
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string holder;
  };
  const std::string big(10'000'000, 'x');
  const Case cases[] = {
      {"a link to a file", [&] { ::symlink(victim.c_str(), Lock.c_str()); }, "an unknown user"},
      {"a dangling link", [&] { ::symlink(dangling.c_str(), Lock.c_str()); }, "an unknown user"},
      {"a FIFO", [&] { ::mkfifo(Lock.c_str(), 0644); }, "an unknown user"},
      {"a link to an endless device", [&] { ::symlink("/dev/zero", Lock.c_str()); }, "an unknown user"},
      {"a huge file", [&] { WriteFile(Lock, big); }, std::string(200, 'x') + "\r\n"},
      {"control bytes", [&] { WriteFile(Lock, std::string("a\x01\x1b[2Jb\r\nc")); }, "a[2Jbc\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(Lock.c_str());
    c.plant();
    Dialogs().Expect(Home + " is currently opened by " + c.holder, mrOk);
    ASSERT_TRUE(BodrelUserOpenBodrel(Home));
    // A few hundred bytes at most were read, and less is shown.
    EXPECT_LT(Dialogs().Shown.back().Text.size(), 600u);
    struct stat st {};
    ASSERT_EQ(::lstat(Lock.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadFile(Lock), Own());
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_FALSE(test::FileExists(dangling));
    ASSERT_TRUE(IOBodrelClose());
  }
}

TEST_F(LockFile, TheCloseLeavesALockThatAnotherSessionTookOver) {
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  const std::string other = Held("other-host", 17);
  ::unlink(Lock.c_str());
  WriteFile(Lock, other);
  ASSERT_TRUE(IOBodrelClose());
  EXPECT_EQ(ReadFile(Lock), other);
  EXPECT_TRUE(RunLogWrote("  Lockfile of another session kept"));
  // Deleting the bodrel takes its lock along, whoever wrote it.
  std::string refused;
  IOBodrelDeleteBodrel(Home, refused);
  EXPECT_FALSE(test::FileExists(Lock));
}

}  // namespace
}  // namespace drovel::test
