// The widget layer in one include: rect transforms, canvases, graphics, controls, layout, events, tweens.
//
//   // A canvas for the 1080 x 1920 layout, a dimmed full-screen panel, a button in its lower half.
//   GameObject* root = GameObject::Create<RectTransform>("Canvas");
//   root->AddComponent<Canvas>();                      // screen size: EventSystem::current().SetScreenSize
//   GameObject* panel = GameObject::Create<RectTransform>("UIPanel/WinPanel");
//   panel->transform()->SetParent(root->transform(), false);
//   RectTransform::Of(panel)->Stretch();               // fills the canvas
//   panel->AddComponent<Image>()->SetColor({0, 0, 0, 100 / 255.0f});
//
//   GameObject* go = GameObject::Create<RectTransform>("returnBtn");
//   go->transform()->SetParent(panel->transform(), false);
//   auto* rt = RectTransform::Of(go);
//   rt->SetAnchors({0.5f, 0.25f}, {0.5f, 0.25f});    // a point a quarter up the panel
//   rt->SetSizeDelta({400, 120});
//   go->AddComponent<Image>();                         // what the pointer hits (and the tinted target)
//   auto* button = go->AddComponent<Button>();
//   button->onClick.AddListener([] { Debug::Log("back home"); });
//
//   auto* label = GameObject::Create<RectTransform>("Text");
//   label->transform()->SetParent(go->transform(), false);
//   RectTransform::Of(label)->Stretch();
//   label->AddComponent<Text>()->SetText("等级：3<color=#56FF36>+2</color>");
//
//   button->Click();                                   // a press without a pointer: honours
//                                                      // interactable, CanvasGroups, active state
//   EventSystem::current().ClickOn(go);                // a tap at its centre, as a player would:
//                                                      // also fails when something covers it
//   Fade(panel->GetComponent<Image>(), 0.8f, 0.3f);  // tweens of colours and alphas
//
// For drawing, EventSystem::ForEachGraphic walks every visible graphic back to front with its
// canvas-group alpha and clip rectangle; RectTransform::worldRect() is where it goes on screen (pixels,
// origin lower-left), Text::runs() its coloured pieces, Image::FilledFraction() the part of a fill.
#pragma once
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ColorUtility.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/UiTypes.h"
