/*
 * Rebuilds the queue of pending full-moon and new-moon reminders and sets the app badge for today.
 * setupNotifications clears the platform queue and ncArray and resets the badge. It then calls
 * configure for each wanted kind from two anchors, one 15 days back and one tomorrow. configure
 * appends one request per day of its window to ncArray and may post a badge count and refresh the
 * icon. Because both anchors can land in the same lunar period, copies are removed before the
 * remaining requests are added to the platform queue.
 */
#include <iostream>

#include "lunar/calendar_day.h"
#include "lunar/date_texts.h"
#include "lunar/messages.h"
#include "lunar/month_events.h"
#include "lunar/moon_cycle.h"
#include "report/content_view.h"
#include "report/moon_queries.h"
#include "settings/preference_codes.h"
#include "settings/sounds.h"

namespace tidewatch {

void ContentView::setupNotifications() {
  // Reminder settings that could not be read say nothing about the reminders
  // the user wants: the queue stays as it is, and the timer that follows it.
  if (!userSettings.remindersKnown()) return;
  // Without permission, nothing new is queued. The queue is cleared only when reminders are off.
  if (!notificationsAllowed) {
    // Reminders switched off must stop even without permission: the companion
    // still delivers whatever is queued.
    if (!userSettings.wantNotifications()) {
      nc.removeAllPendingNotificationRequests();
      ncArray.clear();
    }
    return;
  }
  // configure only appends to ncArray, so both the queue and the array must be empty before the
  // rebuild; otherwise old reminders would be queued again.
  nc.removeAllPendingNotificationRequests();
  ncArray.clear();

  // The badge is reset before the configure calls, so a count that one of them posts is not undone
  // afterwards.
  postBadge(0);
  if (!userSettings.wantNotifications()) return;
  std::cout << "-> nc: Cleared\n";

  // Any code other than new-moon-only includes full-moon reminders, and any code other than
  // full-moon-only includes new-moon ones, so "both" or an unknown code gives both kinds.
  const std::int64_t kinds = userSettings.notifyType();
  const bool wantFull = kinds != notifyOfNewMoon;
  const bool wantNew = kinds != notifyOfFullMoon;
  // From 15 days back, configure finds a period still running or the next event. From tomorrow it
  // finds the next event. The two can be the same, which is why copies are removed later.
  const Date earlier = movedByDays(Date::now(), -15);
  if (wantFull) configure(true, earlier);
  if (wantNew) configure(false, earlier);
  const Date next = tomorrow(Date::now());
  if (wantFull) configure(true, next);
  if (wantNew) configure(false, next);
  // Without this guard, size() - 1 on an empty array would wrap around to the largest size_t.
  if (ncArray.empty()) return;

  // From the end, so of each set of copies the one collected first stays.
  for (std::size_t i = ncArray.size() - 1; i >= 1; --i) {
    const platform::NotificationRequest& request = ncArray[i];
    // Identifiers are random for each request, so copies are recognised only by title, subtitle
    // and trigger.
    if (ncArrayContainsOther(i, request.content.title, request.content.subtitle, request.trigger)) {
      ncArray.erase(ncArray.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  for (const platform::NotificationRequest& request : ncArray) {
    std::cout << "----> nc: " << ' ' << request.content.title << ' ' << request.content.subtitle << '\n';
    nc.add(request, [](const std::optional<std::string>& error) {
      if (error) std::cout << "Notification Error: " << ' ' << *error << '\n';
    });
  }
}

// The badge member is captured by reference and the number by value. The count is applied later on
// the main queue, not during this call.
void ContentView::postBadge(int number) {
  mainQueue_.async([&badge = badge_, number] { badge.setBadgeNumber(number); });
}

// This is a linear scan over the whole array, so removing copies costs quadratic time in the
// number of requests.
bool ContentView::ncArrayContainsOther(std::size_t index, const std::string& title, const std::string& subtitle,
                                       const platform::CalendarTrigger& trigger) const {
  for (std::size_t i = 0; i < ncArray.size(); ++i) {
    if (i == index) continue;
    const platform::NotificationRequest& other = ncArray[i];
    if (other.content.title == title && other.content.subtitle == subtitle && other.trigger == trigger) return true;
  }
  return false;
}

// Finds the lunar period of the given kind that holds the anchor's day, or the next one. It widens
// that period by the chosen days either side and picks the reminder window. If today falls in that
// window, it posts a badge count. It then appends one request for each day of the window.
void ContentView::configure(bool full, Date anchor) {
  platform::NotificationContent content;

  // The true period that holds the anchor's day, else the next one.
  const Date anchorDay = zeroTime(anchor);
  Date first;
  Date last;
  // A margin of 0 tests the true period, without the days either side.
  if (full ? isInFullPeriod(anchorDay, 0) : isInNewPeriod(anchorDay, 0)) {
    first = full ? startOfFullMoonPeriod(anchorDay, 0) : startOfNewMoonPeriod(anchorDay, 0);
    last = full ? endOfFullMoonPeriod(anchorDay, 0) : endOfNewMoonPeriod(anchorDay, 0);
  } else {
    // Outside a period, the period is taken to begin at the next event itself.
    const Date event = full ? nextFullMoon(anchorDay) : nextNewMoon(anchorDay);
    first = event;
    last = full ? endOfFullMoonPeriod(event, 0) : endOfNewMoonPeriod(event, 0);
  }
  const Date eventDay = zeroTime(first);
  const Date lastDay = zeroTime(last);
  std::cout << "-->BADGE PERIOD TRU " << ' ' << dateDescription(eventDay) << ' ' << dateDescription(lastDay) << '\n';

  // The designated period.
  const std::int64_t daysEitherSide = designatedDays(userSettings.daysEitherSide());
  Date periodStart = eventDay;
  Date periodEnd = lastDay;
  if (daysEitherSide != 0) {
    periodStart = movedByDays(eventDay, -daysEitherSide);
    periodEnd = movedByDays(lastDay, daysEitherSide);
  }
  periodStart = zeroTime(periodStart);
  periodEnd = zeroTime(periodEnd);

  content.body = randomEvilMessage();
  content.sound = convertToUNNotificationSoundName(
      "/Sounds/" + getSoundFileName(full ? userSettings.notifySoundFull() : userSettings.notifySoundNew()));

  // Only the days-before mode uses a window of N days up to the event day. Every other mode uses
  // the widened period.
  const bool daysBefore = userSettings.notifyWhen() == notifyWhen_DaysBefore;
  const Date windowStart =
      daysBefore ? zeroTime(movedByDays(eventDay, -designatedDays(userSettings.notifyDaysBefore()))) : periodStart;
  const Date windowEnd = daysBefore ? eventDay : periodEnd;
  const std::int64_t windowDays = daysBetween(windowStart, windowEnd);
  const Date today = zeroTime(Date::now());

  const auto reevaluateIcon = [&] {
    appIcon_.setAppIcon(userSettings.changeAppIcon(), static_cast<int>(userSettings.appIconType()),
                        static_cast<int>(daysEitherSide));
  };
  // On the event day itself, toEvent is 0, so this branch posts no badge.
  if (daysBefore && windowStart <= today && today <= windowEnd) {
    const std::int64_t toEvent = daysBetween(today, eventDay);
    if (toEvent > 0) {
      postBadge(static_cast<int>(toEvent));
      reevaluateIcon();
    }
  } else if (userSettings.notifyWhen() == notifyWhen_EntirePeriod && periodStart <= today && today <= periodEnd) {
    // The days left, today included.
    postBadge(static_cast<int>(daysBetween(today, periodEnd) + 1));
    reevaluateIcon();
  }

  // A zero-day window makes no reminders, not even the event day's. For example, days-before with
  // 0 days gives windowStart equal to eventDay.
  if (windowDays <= 0) return;
  const std::string kind = full ? "Full moon" : "New moon";
  const std::string dueOn = "Due on " + dateStr(eventDay);
  // The bounds are inclusive: a window of 3 days before the event gives 4 days (3, 2 and 1 days
  // before, then the event day).
  for (std::int64_t i = 0; i <= windowDays; ++i) {
    std::string title = kind;
    std::string subtitle;
    const Date day = zeroTime(movedByDays(windowStart, i));
    if (day < eventDay) {
      title.append(" in ").append(strDays(daysBetween(day, eventDay)));
      subtitle = dueOn;
    } else if (day > eventDay) {
      title.append(" ").append(strDays(daysBetween(eventDay, day))).append(" ago");
      const std::int64_t left = daysBetween(day, periodEnd);
      // The days left are counted to the widened period's end, not to the window's end.
      subtitle = left > 0 ? strDays(left).append(" left in period") : "Period ends today";
    } else {
      title += " today";
    }
    const Date fires = setTime2(day, userSettings.notifyTimeOfDay());
    // Today's reminder is made even when its time has passed.
    if (fires < today) continue;
    platform::NotificationRequest request;
    // A fresh random identifier means adding a request never replaces an earlier one by its
    // identifier.
    request.identifier = Uuid::random().toString();
    request.content = content;
    request.content.title = title;
    request.content.subtitle = subtitle;
    request.trigger = platform::CalendarTrigger::from(fires);
    ncArray.push_back(std::move(request));
  }
}

}  // namespace tidewatch
