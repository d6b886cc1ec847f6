#pragma once
// Where the window shows the PC's screen: the largest 4:3 rectangle that fits, centred,
// with black bars on the sides or above and below.

namespace orbelune::host {

struct ViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

ViewRect FourThreeView(int outputWidth, int outputHeight);

}  // namespace orbelune::host
