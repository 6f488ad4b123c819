/*
 * Every section's preferred size comes from its layout, texts unwrapped.
 */
#include "app/section.h"

#include "app/section_rows.h"

namespace tidewatch {

QSize Section::sizeHint() const { return unwrappedSizeHint(*this); }

}  // namespace tidewatch
