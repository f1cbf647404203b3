// Keeps the harness library non-empty before any helper lands.
