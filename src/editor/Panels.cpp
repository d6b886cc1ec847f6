#include "editor/Tools.h"

// Placeholder; the panels proper replace it.
namespace orbelune {

void InfoPanel() {}
void HelpPanel() {}

}  // namespace orbelune
