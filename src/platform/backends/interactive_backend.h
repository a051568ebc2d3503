// The backend a person uses on this platform: the SDL window on the desktop,
// the canvas of the page in the browser. main asks for it here instead of
// naming one.
#pragma once

#include <memory>

#include "platform/backends/backend.h"

namespace fwk {

std::unique_ptr<Backend> make_interactive_backend();

}  // namespace fwk
