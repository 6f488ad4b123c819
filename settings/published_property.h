#pragma once
// Pieces of a published property, generated from a table of
// X(type, name, setter, initial) rows: a real Q_PROPERTY whose NOTIFY signal
// carries the new value, a getter spelled like the property, and its storage.
// Each class also has one changed() signal for observers of the whole object.
// An assignment of the value already there notifies nobody: every observer
// would only do its work again for nothing.

#include <cmath>

#define TIDEWATCH_PROPERTY(type, name, setter, initial) \
  Q_PROPERTY(type name READ name WRITE setter NOTIFY name##Changed)
#define TIDEWATCH_PROPERTY_ACCESSORS(type, name, setter, initial) \
  type name() const { return name##_; }                           \
  void setter(type value);
#define TIDEWATCH_PROPERTY_SIGNAL(type, name, setter, initial) void name##Changed(type value);
#define TIDEWATCH_PROPERTY_STORAGE(type, name, setter, initial) type name##_{};

namespace tidewatch {

// Whether an assignment leaves a published value as it was. Exact: -0.0 is
// not 0.0 (it is stored and shown apart), and a NaN is the same as a NaN.
template <typename T>
bool unchangedBy(const T& stored, const T& assigned) {
  return stored == assigned;
}
inline bool unchangedBy(double stored, double assigned) {
  if (std::isnan(stored) || std::isnan(assigned)) return std::isnan(stored) && std::isnan(assigned);
  return stored == assigned && std::signbit(stored) == std::signbit(assigned);
}

}  // namespace tidewatch
