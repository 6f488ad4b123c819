#pragma once
// The window's word on a machine zone file that was refused: which file, why,
// and that times are shown in UTC, as standard error has said.

#include "platform/services/notices.h"

namespace tidewatch {

// Keeps `notices` told of this process's zone from now on: the refusal
// standing (the start's), each one a later reading meets (a refresh that
// found the zone's file changed), and the end of it when a reading uses the
// file again. The notice stands under the refused file's path until then or
// until the user closes it.
void noticeRefusedZones(platform::Notices& notices = platform::Notices::shared());

}  // namespace tidewatch
