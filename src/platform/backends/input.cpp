/*
 * Gives each wait kind the name that pages and tests read.
 */
#include "platform/backends/input.h"

namespace fwk {

const char* wait_kind_name(Wait::Kind kind) {
    switch (kind) {
        case Wait::Menu:
            return "menu";
        case Wait::Number:
            return "number";
        case Wait::Text:
            return "text";
        case Wait::Run:
            return "run";
        case Wait::Editor:
            return "editor";
        case Wait::AnyKey:
            // AnyKey falls through to the shared return, as does any value not listed.
            break;
    }
    return "any-key";
}

}  // namespace fwk
