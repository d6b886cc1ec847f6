#include "editor/EditLoop.h"

#include "pc/Keyboard.h"

// Placeholder: reads keys until code 255. The editing loop proper replaces it.
namespace orbelune {

void EditLoop() {
    while (pc::ReadKey() != 255) {
    }
}

}  // namespace orbelune
