#pragma once
// Answers that depend on their question and the device alone (its zone,
// locale and clock), kept per thread: a report, its reminders and the next
// day's report ask the same questions again and again. Forgotten when the
// device changes, and all at once when `Limit` are kept. Day steps bring new
// instants without end, so the default keeps a few hundred days' questions:
// a thread's stores reach their size within a few hundred steps and stay there.

#include <cstddef>
#include <cstdint>
#include <map>

#include "platform/foundation/device.h"

namespace tidewatch::platform {

template <typename Key, typename Value, std::size_t Limit = 1024>
class DeviceAnswers {
 public:
  // `work` gives the answer when it is not kept. `known`: false for a key no
  // order can hold (an instant that is not a number), which is never kept.
  template <typename Work>
  Value get(const Key& key, Work work, bool known = true) {
    if (!known) return work();
    const std::uint64_t device = generation();
    if (device != device_ || answers_.size() >= Limit) {
      answers_.clear();
      device_ = device;
    }
    if (const auto found = answers_.find(key); found != answers_.end()) return found->second;
    Value value = work();
    answers_.emplace(key, value);
    return value;
  }

 private:
  std::uint64_t device_ = 0;
  std::map<Key, Value> answers_;
};

}  // namespace tidewatch::platform
