// Gives the widget tests a precompiled header to share.
