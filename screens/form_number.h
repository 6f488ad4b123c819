#pragma once
// Numbers as a form's number field shows and reads them: the device locale's
// decimal notation with at most 10 fraction digits.

#include <QString>
#include <optional>

namespace tidewatch {

// "" for a number that cannot be shown.
QString formatFieldNumber(double value);

// The number the whole text spells (surrounding blanks allowed); nothing for
// any other text. Not-a-number and infinity come back as such: callers decide.
std::optional<double> parseFieldNumber(const QString& text);

}  // namespace tidewatch
