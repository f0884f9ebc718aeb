#pragma once
// The settings file's integer form: leading spaces, an optional '+' or '-', then
// decimal digits, or hexadecimal digits after "0x", "0X", "$", "x" or "X".
// Anything else (letters, a decimal point, trailing characters, an empty text, a
// number outside int) is no number.
#include <QString>

#include <optional>

namespace ini {
std::optional<int> ParseInteger(const QString& text);
}
