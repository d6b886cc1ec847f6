#include "editor/Tools.h"

// Placeholder; the block tool proper replaces it.
namespace orbelune {

PickedCorner PickCorner(int x, int y) { return PickedCorner{x, y, 27}; }
void BlockCopy(EditorStateRecord&) {}

}  // namespace orbelune
