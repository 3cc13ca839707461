#include "mainwindow/ui/SessionEnd.h"

#include <csignal>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include "mainwindow/DoMain.h"

namespace drovel {

namespace {

int SignalPipe[2] = {-1, -1};

void OnSignal(int number) {
  // Only what is safe in a signal handler: the window's thread does the rest.
  const char byte = char(number);
  const int saved = errno;
  [[maybe_unused]] const ssize_t written = ::write(SignalPipe[1], &byte, 1);
  errno = saved;
}

std::string SignalName(int number) {
  switch (number) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "signal " + std::to_string(number);
  }
}

// An open dialog's caller would go on after the bodrel closed: each one is
// cancelled, and the end waits until its loop has returned.
void EndWhenNoDialogIsOpen(const std::string& cause) {
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
    QTimer::singleShot(50, qApp, [cause] { EndWhenNoDialogIsOpen(cause); });
    return;
  }
  // A running save keeps the window: try again shortly.
  if (!MainEndOfSession(cause)) QTimer::singleShot(200, qApp, [cause] { EndWhenNoDialogIsOpen(cause); });
}

}  // namespace

void MainWatchSessionEnd() {
  if (SignalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, SignalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
    static bool ending = false;
    char byte = 0;
    int last = 0;
    while (::read(SignalPipe[0], &byte, 1) == 1) last = static_cast<unsigned char>(byte);
    // A second signal while the program ends changes nothing.
    if (last == 0 || ending) return;
    ending = true;
    EndWhenNoDialogIsOpen(SignalName(last));
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(number, &action, nullptr);
}

}  // namespace drovel
