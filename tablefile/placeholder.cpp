// Replaced by the table file code.
