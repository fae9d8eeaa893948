/*
 * Defines the logging category under which the platform code writes its debug messages.
 */
#include "Platform/PlatformLog.h"

Q_LOGGING_CATEGORY(lcPlatform, "lumio.platform")
