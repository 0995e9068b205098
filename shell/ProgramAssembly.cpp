#include "shell/ProgramAssembly.h"

foundation::Result<void> launchVelmora() {
    return foundation::Error{foundation::ErrorKind::notFound,
                             "this build has no application screens yet"};
}
