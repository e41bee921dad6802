// Removed once the canvas sources land.
