// Replaced by the port dialog.
