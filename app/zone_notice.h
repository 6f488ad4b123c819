#pragma once
// The window's word on a machine zone file that was refused: which file, why,
// and that times are shown in UTC, as standard error has said.

#include "platform/foundation/system_zones.h"
#include "platform/services/notices.h"

namespace tidewatch {

// Posts the notice under the file's path; it stands until the user closes it,
// since the process keeps UTC for the rest of its run.
void tellRefusedZone(const platform::ZoneRefusal& refusal, platform::Notices& notices = platform::Notices::shared());

}  // namespace tidewatch
