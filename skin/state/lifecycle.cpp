/*
 * Builds the engine's state in two phases and takes it down again. The state itself records how
 * far the start has come: the first phase runs only without a state, the second only with a skin
 * object and no GDI+ session, so repeating either does nothing.
 */
#include "skin/state/lifecycle.h"

#include "skin/engine.h"
#include "skin/state/state.h"

namespace skin {
namespace {

// A COLORREF holds blue in its high byte: red 14, green 179, blue 210.
constexpr COLORREF kStartThemeColor = 0xD2B30E;

void CreateObjects(EngineState& engine) {
    engine.skinObject = std::make_unique<SkinEngine>();
    engine.childPaintKit = std::make_unique<ChildPaintKit>();
    engine.BackgroundImage = std::make_unique<SkinImage>();
}

void CreateResources(EngineState& engine) {
    // The GDI+ session comes first, as GDI+ objects can be made only while one is running.
    engine.gdiplus = std::make_unique<GdiplusSession>();
    engine.resources.AppIcon = LoadApplicationIcon(GetModuleHandleA(nullptr));
    CreateDrawingResources(engine.resources);
    // Through the skin object, as any later theme change: it also repaints attached frames.
    engine.skinObject->SetThemeColor(kStartThemeColor);
    CreateChildPaintKit(*engine.childPaintKit, engine.resources);
}

}  // namespace

void StartSkinEngine(StartPhase phase) {
    EngineState* engine = Engine();
    if (phase == StartPhase::Objects) {
        if (!engine) CreateObjects(CreateEngineState());
    } else if (engine && engine->skinObject && !engine->gdiplus) {
        CreateResources(*engine);
    }
}

SkinEngine* SkinObject() { return Engine() ? Engine()->skinObject.get() : nullptr; }

void DestroySkinObject() {
    if (Engine()) Engine()->skinObject.reset();
}

void StopSkinEngine() {
    EngineState* engine = Engine();
    if (!engine) return;
    DestroySkinObject();
    engine->childPaintKit.reset();
    engine->BackgroundImage.reset();
    // Items may point at the default icon in the resources, so the records go before those.
    engine->windowList.Clear();
    DestroyEngineState();  // the resources, then GDI+ itself
}

}  // namespace skin
