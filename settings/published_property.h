#pragma once
// Pieces of a published property, generated from a table of
// X(type, name, setter, initial) rows: a real Q_PROPERTY whose NOTIFY signal
// carries the new value, a getter spelled like the property, and its storage.
// Each class also has one changed() signal for observers of the whole object.

#define TIDEWATCH_PROPERTY(type, name, setter, initial) \
  Q_PROPERTY(type name READ name WRITE setter NOTIFY name##Changed)
#define TIDEWATCH_PROPERTY_ACCESSORS(type, name, setter, initial) \
  type name() const { return name##_; }                           \
  void setter(type value);
#define TIDEWATCH_PROPERTY_SIGNAL(type, name, setter, initial) void name##Changed(type value);
#define TIDEWATCH_PROPERTY_STORAGE(type, name, setter, initial) type name##_{};
