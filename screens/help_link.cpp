#include "screens/help_link.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

namespace tidewatch {

namespace {
Q_LOGGING_CATEGORY(lcHelp, "tidewatch.help")
}

bool openHelpPage(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.isRelative() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
    qCWarning(lcHelp).noquote() << "Not a web address, help not opened:" << address;
    return false;
  }
  QDesktopServices::openUrl(url);
  return true;
}

}  // namespace tidewatch
