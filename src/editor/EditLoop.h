#pragma once
// The editing loop: the editor's state, its key map and its dispatch.

namespace orbelune {

void EditLoop();

}  // namespace orbelune
