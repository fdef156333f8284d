// A fresh engine with one 1080 x 1920 canvas, and a one-line way to add widgets under it.
#pragma once
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Ui.h"

namespace corvane::platform::testing {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log().SetConsole(false);
        canvasGo = GameObject::Create<RectTransform>("Canvas");
        canvas = canvasGo->AddComponent<Canvas>();
    }

    // A rectangle under `parent` (the canvas when null).
    GameObject* Make(const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta,
                     Vector2 anchoredPosition = {0, 0}, Vector2 pivot = {0.5f, 0.5f}, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create<RectTransform>(name);
        go->transform()->SetParent((parent ? parent : canvasGo)->transform(), false);
        auto* rt = RectTransform::Of(go);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(anchoredPosition);
        return go;
    }
    // A centred box of the given size at `pos` from the parent's centre.
    GameObject* Box(const char* name, Vector2 size, Vector2 pos = {0, 0}, GameObject* parent = nullptr) {
        return Make(name, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos, {0.5f, 0.5f}, parent);
    }
    static RectTransform* RT(GameObject* go) { return RectTransform::Of(go); }

    Engine engine{1};
    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
};

inline void ExpectRectNear(const Rect& got, const Rect& want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.width, want.width, eps);
    EXPECT_NEAR(got.height, want.height, eps);
}

inline void ExpectColorNear(const Color& got, const Color& want, float eps = 1e-4f) {
    EXPECT_NEAR(got.r, want.r, eps);
    EXPECT_NEAR(got.g, want.g, eps);
    EXPECT_NEAR(got.b, want.b, eps);
    EXPECT_NEAR(got.a, want.a, eps);
}

}  // namespace corvane::platform::testing
