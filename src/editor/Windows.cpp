#include "editor/Tools.h"

// Placeholder; the window tools proper replace it.
namespace orbelune {

void SelectWindow(EditorStateRecord&) {}
void WindowFunctions(EditorStateRecord&) {}

}  // namespace orbelune
