#pragma once
// Opens the help page in the desktop's browser.

#include <QString>

namespace tidewatch {

// Opens `address` when it is an absolute http or https URL; anything else
// opens nothing and writes one line on the "tidewatch.help" category.
// Returns whether the address was handed to the desktop.
bool openHelpPage(const QString& address);

}  // namespace tidewatch
