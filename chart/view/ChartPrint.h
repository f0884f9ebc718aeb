#pragma once
// Printing the chart: one landscape page, the chart stretched to 5 % margins,
// drawn as vectors from the chart's scene.
#include <QString>

class ChartView;
class QPrinter;

// Each margin as a share of the page's width (left, right) or height (top, bottom).
inline constexpr double kPrintMargin = 0.05;

// Prints `view`'s chart on `printer` (set up by the caller, e.g. through a print
// dialog). The printer is switched to landscape for this print only: its former
// orientation is back on return, whatever happened. On failure returns false and
// puts a message for the operator into *error (when given).
bool PrintChart(ChartView& view, QPrinter& printer, QString* error);
