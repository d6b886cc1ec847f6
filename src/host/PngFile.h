#pragma once
// Writes a rendered frame as a PNG file.
#include <string>

#include "pc/Render.h"

namespace orbelune::host {

bool WritePng(const std::string& path, const pc::Frame& frame);

}  // namespace orbelune::host
