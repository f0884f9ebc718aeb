#pragma once
// Numbers in the table's concentration texts. The table writes them with the system's
// decimal separator, but a table file may come from a machine whose separator is the
// other one, so reading takes either.
#include <QChar>
#include <QStringView>

#include <optional>

// The system's decimal separator as one character (Qt gives it as a string).
QChar SystemDecimalPoint();

// [blanks][sign]digits[separator digits][exponent][blanks], the separator "," or "."
// (one of them, once), no digit grouping. Empty for any other text and for a value
// that is not finite.
std::optional<double> ReadDecimalNumber(QStringView text);
