/*
 * Opens a web help page in the user's browser after checking that the address is an absolute http
 * or https address with a host. Where xdg-open exists, it is run as a child process so that its
 * exit code shows whether the page opened; otherwise QDesktopServices answers at once. Each result
 * goes to tellOpened. A failure is logged and a notice is posted under one key, and a later
 * success withdraws it. The return value says only whether an attempt was made.
 */
#include "screens/help_link.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/services/notices.h"

namespace tidewatch {

namespace {
Q_LOGGING_CATEGORY(lcHelp, "tidewatch.help")

const QString kNoticeKey = QStringLiteral("help page");

void tellOpened(bool opened, const QString& address, const QString& why) {
  if (opened) {
    platform::Notices::shared().withdraw(kNoticeKey);
    return;
  }
  qCWarning(lcHelp).noquote() << "Help page not opened:" << address << why;
  platform::Notices::shared().post(kNoticeKey,
                                   QStringLiteral("Could not open the help page. Its address: %1").arg(address));
}

}  // namespace

bool openHelpPage(const QString& address) {
  // StrictMode makes a malformed address invalid instead of letting the parser repair it.
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // For example, "/help" is relative and "mailto:x" has neither a host nor a web scheme.
  if (!url.isValid() || url.isRelative() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
    qCWarning(lcHelp).noquote() << "Not a web address, help not opened:" << address;
    return false;
  }
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    // The platform's own way answers at once.
    tellOpened(QDesktopServices::openUrl(url), address, QStringLiteral("(no program opens web pages)"));
    return true;
  }
  // QDesktopServices starts xdg-open detached and calls that success; only
  // its exit code says whether a browser took the page. No shell: the
  // address is one argument, whatever it holds.
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProgram(opener);
  process->setArguments({url.toString(QUrl::FullyEncoded)});
  // xdg-open's standard output is discarded; its errors pass through to this program's stderr.
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QObject::connect(process, &QProcess::finished, process, [process, address](int code, QProcess::ExitStatus status) {
    tellOpened(status == QProcess::NormalExit && code == 0, address,
               QStringLiteral("(xdg-open exit code %1)").arg(code));
    process->deleteLater();
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, address](QProcess::ProcessError error) {
    // A process that never starts emits no finished, so only that error is reported here. A crash
    // arrives through finished with CrashExit and counts as a failure.
    if (error != QProcess::FailedToStart) return;
    tellOpened(false, address, process->errorString());
    process->deleteLater();
  });
  process->start();
  // True means the attempt has begun. Any failure shows up later as a notice.
  return true;
}

}  // namespace tidewatch
