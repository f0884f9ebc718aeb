// Replaced by the chart view.
