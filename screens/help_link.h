#pragma once
// Opens the help page in the desktop's browser.

#include <QString>

namespace tidewatch {

// Opens `address` when it is an absolute http or https URL; anything else
// opens nothing and writes one line on the "tidewatch.help" category.
// Returns whether the address was handed to the desktop. Its answer comes
// later: when no program could open the page, the window's notice line says
// so with the address, until a later page opens.
bool openHelpPage(const QString& address);

}  // namespace tidewatch
