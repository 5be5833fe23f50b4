// Start and end of the engine in a program. The program's start routine runs phase 1 with its
// other global objects, registers its end routine, then runs phase 2 before making a window.
// Its end routine destroys the skin object (first, or after releasing its own state) and
// finally stops the engine.
#pragma once

namespace skin {

class SkinEngine;

enum class StartPhase {
    Objects,    // 1: the skin object, the empty child kit, background image and window list
    Resources,  // 2: GDI+, the engine-wide resources and the start theme colour
};

void StartSkinEngine(StartPhase phase);

// The skin object; null before phase 1 and after it was destroyed.
SkinEngine* SkinObject();

void DestroySkinObject();

// Destroys the skin object if it is still there, then frees the child kit, the background
// image, the window records and the resources, and ends the engine's GDI+ session.
void StopSkinEngine();

}  // namespace skin
