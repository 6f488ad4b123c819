/*
 * Passes the main screen's badge, main-queue and app-icon calls straight on to the platform's and
 * settings' functions, with no state of its own.
 */
#include "report/service_adapters.h"

#include "platform/services/badge.h"
#include "platform/services/main_queue.h"
#include "settings/app_icon.h"

namespace tidewatch {

void DesktopBadge::setBadgeNumber(int number) { platform::setApplicationIconBadgeNumber(number); }

void DesktopMainQueue::async(std::function<void()> work) { platform::dispatchToMainQueue(std::move(work)); }

void DesktopAppIcon::setAppIcon(bool change, int iconType, int daysEitherSide) {
  // The namespace is written out so the call reaches the free function; unqualified, the name
  // would find this member and call itself.
  tidewatch::setAppIcon(change, iconType, daysEitherSide);
}

}  // namespace tidewatch
