#include "editor/Tools.h"

// Placeholder; the menus proper replace it.
namespace orbelune {

void CharacterColourMenu(EditorStateRecord&) {}
void BackgroundColourMenu(EditorStateRecord&) {}
void AttributesMenu(EditorStateRecord&) {}
bool FileMenu(EditorStateRecord&) { return false; }

}  // namespace orbelune
