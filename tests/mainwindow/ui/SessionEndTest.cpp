// The program itself, run as a child process over a bodrel, is ended by a
// signal as a logout or a shutdown ends it: it closes as Exit does, and
// leaves no lock behind.
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "TestSupport.h"

namespace drovel::test {
namespace {

// A copy of the program in a folder of its own, since it keeps its data
// beside itself: the program and its guide linked, not copied.
std::string MakeProgramFolder() {
  const std::string folder = TestRoot() + "/program";
  const QString built = QCoreApplication::applicationDirPath();
  QDir().mkpath(QString::fromStdString(folder + "/Ref"));
  const auto place = [](const QString& from, const std::string& to) {
    if (::link(QFile::encodeName(from).constData(), to.c_str()) != 0) QFile::copy(from, QString::fromStdString(to));
  };
  place(built + "/drovel", folder + "/drovel");
  for (const QString& name : QDir(built + "/Ref").entryList(QDir::Files))
    place(built + "/Ref/" + name, folder + "/Ref/" + name.toStdString());
  return folder;
}

std::string RunLogText(const std::string& folder) {
  std::string text;
  for (const QString& name : QDir(QString::fromStdString(folder + "/Log")).entryList(QDir::Files))
    text += ReadFile(folder + "/Log/" + name.toStdString());
  return text;
}

// Waits until the predicate holds, for at most a minute.
template <typename F>
bool WaitFor(F holds) {
  for (int i = 0; i < 600; ++i) {
    if (holds()) return true;
    QThread::msleep(100);
  }
  return false;
}

class SessionEnd : public ::testing::TestWithParam<int> {};

TEST_P(SessionEnd, ASignalClosesTheProgramAsExitDoes) {
  const int signal = GetParam();
  const std::string program = MakeProgramFolder();
  const std::string bodrel = program + "/Bodrels/Cave.bxt";
  std::string bytes = "DrovelBodrel,2019,201907220,,\r\nRecord ID,Ref Yr,Vintage,Winery,Label,Variety,Region,Qty\r\n";
  bytes += "1,,2010,Hill Estate,Reserve,Shiraz,AUS Barossa,6\r\nEOF\r\nBodrel Log\r\nSee Logfile\r\nEOF\r\n";
  for (const char* section : {"Extra Winery Details", "Racks", "Rules", "Report Templates", "Backups", "Config"})
    bytes += std::string(section) + "\r\nEOF\r\n";
  WriteFile(bodrel, bytes);
  // Past the first run: no sample bodrel is offered.
  WriteFile(program + "/Config/Drovel.ini", "[Program]\r\nCreate Sample Bodrel=N\r\n");
  const std::string runtime = TestRoot() + "/run";
  QDir().mkpath(QString::fromStdString(runtime));
  QFile::setPermissions(QString::fromStdString(runtime),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(TestRoot()));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QString::fromStdString(program + "/drovel"), {QString::fromStdString(bodrel)});
  ASSERT_TRUE(child.waitForStarted(60000));
  const std::string lock = program + "/Bodrels/Cave.lok";
  ASSERT_TRUE(WaitFor([&] {
    return FileExists(lock) && RunLogText(program).find("MainBgndInit Complete") != std::string::npos;
  })) << "the program opens the bodrel";

  ASSERT_EQ(::kill(pid_t(child.processId()), signal), 0);
  ASSERT_TRUE(child.waitForFinished(60000)) << "the program ends";
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);
  const std::string log = RunLogText(program);
  EXPECT_NE(log.find(std::string("End of session: SIG") + sigabbrev_np(signal)), std::string::npos);
  EXPECT_NE(log.find("CLOSE"), std::string::npos);
  EXPECT_FALSE(FileExists(lock)) << "the bodrel's lock is gone";
  EXPECT_FALSE(FileExists(runtime + "/Droveled_Bodrel.lock")) << "the program's lock is gone";
  EXPECT_EQ(ReadFile(bodrel).find("DrovelBodrel"), 0u) << "the bodrel is whole";
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEnd, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace drovel::test
