#pragma once
// The colour that marks a concentration cell: yellow for a threshold-1 text, red for
// threshold 2, orange for a failure; an invalid colour leaves the grid's own.
#include <QColor>
#include <QString>

QColor MarkColorFor(const QString& cellText);

// The text colour of a cell the search highlights, on the cell's background (invalid:
// the grid's own white): blue where blue reads well, else black. Red and orange cells
// would leave blue text hard to read.
QColor HighlightTextColor(const QColor& background);

// The contrast of two colours as WCAG 2 defines it, from 1 (none) to 21.
double ContrastRatio(const QColor& a, const QColor& b);
