/*
 * Owns the single engine state, and builds and tears it down in order. The start has two phases:
 * the first makes the bare objects, the second starts GDI+ and fills the resources, and does
 * nothing unless the first has run. Engine() hands out the state, null before the first phase and
 * after the stop.
 */
#include "skin/lifecycle.h"

#include "skin/engine.h"
#include "skin/state.h"

namespace skin {
namespace {

constexpr COLORREF kStartThemeColor = 0xD2B30E;

std::unique_ptr<EngineState> g_engine;

void CreateObjects() {
    g_engine = std::make_unique<EngineState>();
    g_engine->skinObject = std::make_unique<SkinEngine>();
    g_engine->childPaintKit = std::make_unique<ChildPaintKit>();
    g_engine->BackgroundImage = std::make_unique<SkinImage>();
}

void CreateResources(EngineState& engine) {
    // GDI+ must run before the drawing resources are made; a set session also marks this phase as
    // done.
    engine.gdiplus = std::make_unique<GdiplusSession>();
    engine.resources.AppIcon = LoadApplicationIcon(GetModuleHandleA(nullptr));
    CreateDrawingResources(engine.resources);
    // Through the skin object, as any later theme change: it also repaints attached frames.
    engine.skinObject->SetThemeColor(kStartThemeColor);
    CreateChildPaintKit(*engine.childPaintKit, engine.resources);
}

}  // namespace

EngineState* Engine() { return g_engine.get(); }

void StartSkinEngine(StartPhase phase) {
    if (phase == StartPhase::Objects) {
        if (!g_engine) CreateObjects();
    } else if (g_engine && g_engine->skinObject && !g_engine->gdiplus) {
        CreateResources(*g_engine);
    }
}

SkinEngine* SkinObject() { return g_engine ? g_engine->skinObject.get() : nullptr; }

void DestroySkinObject() {
    if (g_engine) g_engine->skinObject.reset();
}

void StopSkinEngine() {
    if (!g_engine) return;
    // Goes first, while the resources and GDI+ still exist.
    DestroySkinObject();
    g_engine->childPaintKit.reset();
    g_engine->BackgroundImage.reset();
    g_engine->windowList.Clear();
    g_engine.reset();  // the resources, then GDI+ itself
}

}  // namespace skin
