#pragma once
// One entry of the month's phase events, and the one list of them that the
// report fills and the main screen reads (main thread only, no lock).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/date.h"

namespace tidewatch {

// A random (version 4) UUID.
struct Uuid {
  std::array<std::uint8_t, 16> bytes{};

  static Uuid random();
  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", upper case.
  std::string toString() const;
  bool operator==(const Uuid&) const = default;
};

class monthEventsStruct {
 public:
  monthEventsStruct(std::string image, std::string description, Date date)
      : image(std::move(image)), description(std::move(description)), date(date) {}

  // Made once per entry; copies keep it, nothing changes it.
  const Uuid& id() const { return id_; }

  std::string image;        // symbol name
  std::string description;  // label
  Date date;

 private:
  Uuid id_ = Uuid::random();
};

// The label as the events list shows it, every word capitalised: the stored
// labels write "Waxing crescent" beside "Waxing Gibbous", and the list shows
// one form for every phase.
std::string shownLabel(const monthEventsStruct& event);

// Empty on first use; lives for the whole run.
std::vector<monthEventsStruct>& monthEvents();

}  // namespace tidewatch
