// queue_writer QUEUE PREFIX COUNT: a second program changing the reminder
// queue while the test's programs change it too. It adds COUNT reminders for
// the far future, each removed again ten changes later, and every tenth
// change one reminder that is already due, left for a companion to deliver.
// Exits 1, saying why, when a change of its own went missing or the queue
// ever held one reminder twice.

#include <QCoreApplication>
#include <QString>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "platform/services/notification_queue.h"

namespace {

using tidewatch::platform::CalendarTrigger;
using tidewatch::platform::NotificationQueue;
using tidewatch::platform::NotificationRequest;

NotificationRequest reminder(const std::string& id, CalendarTrigger trigger) {
  // The title is what the notification server records.
  return {id, {id, "", "", ""}, trigger};
}

bool hasDuplicates(const std::vector<NotificationRequest>& requests) {
  std::set<std::string> seen;
  for (const auto& r : requests) {
    if (!seen.insert(r.identifier).second) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::cerr << "usage: queue_writer QUEUE PREFIX COUNT\n";
    return 2;
  }
  const NotificationQueue queue(QString::fromLocal8Bit(argv[1]));
  const std::string prefix = argv[2];
  const int count = std::stoi(argv[3]);
  constexpr int lag = 10;
  std::string trouble;
  const auto change = [&](const auto& edit) {
    const bool done = queue.update([&](std::vector<NotificationRequest>& requests) {
      if (hasDuplicates(requests)) trouble = "the queue holds a reminder twice";
      edit(requests);
      return true;
    });
    if (!done) trouble = "a change could not be made";
    return trouble.empty();
  };
  for (int i = 0; i < count + lag; ++i) {
    const std::string future = prefix + "-future-" + std::to_string(i);
    if (i < count && !change([&](auto& requests) { requests.push_back(reminder(future, {2100, 1, 1, 0, 0, 0})); })) {
      break;
    }
    if (i % 10 == 0 && i < count) {
      const std::string due = prefix + "-due-" + std::to_string(i);
      if (!change([&](auto& requests) { requests.push_back(reminder(due, {2020, 1, 1, 0, 0, 0})); })) break;
    }
    if (i < lag) continue;
    const std::string old = prefix + "-future-" + std::to_string(i - lag);
    const bool removed = change([&](auto& requests) {
      if (std::erase_if(requests, [&](const auto& r) { return r.identifier == old; }) != 1) {
        trouble = old + " was not in the queue";
      }
    });
    if (!removed) break;
  }
  if (trouble.empty()) return 0;
  std::cerr << prefix << ": " << trouble << '\n';
  return 1;
}
