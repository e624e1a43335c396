// Replaced by the shell layer's sources.
