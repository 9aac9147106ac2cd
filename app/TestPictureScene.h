// A placeholder scene until the screen layout exists: a main camera and a sprite of a generated
// colouring-page-like picture, so a person can see that the window, the camera and sprites work.
#pragma once

namespace tessery {

class TestPictureScene {
public:
    static void Build();
};

}  // namespace tessery
