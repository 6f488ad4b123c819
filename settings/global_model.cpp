/*
 * Expands the property table into a constructor that sets each initial value and into one setter
 * per property; the shared instance is made lazily on the heap.
 */
#include "settings/global_model.h"

#include <utility>

namespace tidewatch {

GlobalModel::GlobalModel(QObject* parent) : QObject(parent) {
#define TIDEWATCH_INITIALISE(type, name, setter, initial) name##_ = initial;
  TIDEWATCH_GLOBAL_MODEL(TIDEWATCH_INITIALISE)
#undef TIDEWATCH_INITIALISE
}

GlobalModel& GlobalModel::shared() {
  // Never destroyed: holders keep references until the program ends.
  static GlobalModel* const instance = new GlobalModel;
  return *instance;
}

// Each setter returns early when unchangedBy says the value stays. Otherwise it stores the value
// and emits the property's own signal before the object-wide changed.
#define TIDEWATCH_SETTER(type, name, setter, initial) \
  void GlobalModel::setter(type value) {              \
    if (unchangedBy(name##_, value)) return;          \
    name##_ = std::move(value);                       \
    emit name##Changed(name##_);                      \
    emit changed();                                   \
  }
TIDEWATCH_GLOBAL_MODEL(TIDEWATCH_SETTER)
#undef TIDEWATCH_SETTER

}  // namespace tidewatch
