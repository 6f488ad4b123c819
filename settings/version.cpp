/*
 * Gives the release and build texts compiled in through TIDEWATCH_RELEASE and TIDEWATCH_BUILD,
 * each with a placeholder when its macro is undefined; version() joins the two through
 * versionText.
 */
#include "settings/version.h"

namespace tidewatch {
namespace {

std::optional<QString> releaseValue() {
#ifdef TIDEWATCH_RELEASE
  return QStringLiteral(TIDEWATCH_RELEASE);
#else
  return std::nullopt;
#endif
}

std::optional<QString> buildValue() {
#ifdef TIDEWATCH_BUILD
  return QStringLiteral(TIDEWATCH_BUILD);
#else
  return std::nullopt;
#endif
}

}  // namespace

QString UIApplication::release() { return releaseValue().value_or(QStringLiteral("x.x")); }

QString UIApplication::build() { return buildValue().value_or(QStringLiteral("x")); }

QString UIApplication::version() { return versionText(releaseValue(), buildValue()); }

// Each missing part reads as its placeholder: release "2.3" with no build gives "2.3.x".
QString versionText(const std::optional<QString>& release, const std::optional<QString>& build) {
  return release.value_or(QStringLiteral("x.x")) + u'.' + build.value_or(QStringLiteral("x"));
}

}  // namespace tidewatch
