/*
 * Reports that there is nothing to launch yet.
 */
#include "shell/ApplicationLaunch.h"

foundation::Result<void> launchApplication() {
    return foundation::Error{foundation::ErrorKind::notFound,
                             "this build has no application screens yet"};
}
