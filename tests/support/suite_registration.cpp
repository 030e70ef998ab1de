// Linked into every test binary that opens the suite's database through the engine: the
// routines are registered before the first connection, as morva-host does in main().
#include "database/routines/server.h"

namespace {
const bool registered = (morva::server::registerWithEngine(), true);
} // namespace
