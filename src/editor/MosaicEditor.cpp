#include "editor/Tools.h"

// Placeholder; the mosaic editor proper replaces it.
namespace orbelune {

void MosaicEditor(EditorStateRecord&) {}

}  // namespace orbelune
