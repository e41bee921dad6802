// Removed once the command line sources land.
