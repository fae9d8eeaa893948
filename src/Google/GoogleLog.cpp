/*
 * Defines the lcGoogle logging category that the Google code logs under.
 */
#include "Google/GoogleLog.h"

Q_LOGGING_CATEGORY(lcGoogle, "lumio.google")
