#include "editor/EditLoop.h"

#include "editor/Tools.h"
#include "pc/Keyboard.h"

// Placeholder: reads keys until code 255. The editing loop proper replaces it.
namespace orbelune {

std::uint8_t TranslateKey(std::uint8_t code) { return code; }
void DrawWindowFrame(const EditorStateRecord&) {}
void RepaintPageArea(int, int, int, int) {}

void EditLoop() {
    while (pc::ReadKey() != LeaveEditorCode) {
    }
}

}  // namespace orbelune
