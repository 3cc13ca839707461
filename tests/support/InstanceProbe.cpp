// Takes the single-instance lock, prints "locked" or "refused", and keeps
// the lock for the number of milliseconds given as its argument.
#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#include "common/Init.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool locked = drovel::IniAcquireSingleInstance();
  std::printf("%s\n", locked ? "locked" : "refused");
  std::fflush(stdout);
  if (locked && argc > 1) QThread::msleep(static_cast<unsigned long>(std::atol(argv[1])));
  return locked ? 0 : 1;
}
