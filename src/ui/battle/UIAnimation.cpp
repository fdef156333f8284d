/*
 * Lays out a row of stage cards once and then slides it so that a chosen card is in the centre.
 * InitScreen records a place for each distance from the centre in rightPos and leftPos; Left and
 * Right change currentItem and call Slide, which looks up the places by that distance. InitScreen
 * has to run first, and currentItem must be an index of items.
 */
#include "ui/battle/UIAnimation.h"

#include "data/ReadJson.h"
#include "platform/Tween.h"
#include "platform/ui/RectTransform.h"

namespace corvane {

using platform::RectTransform;
using platform::Vector3;

void UIAnimation::InitScreen() {
    if (built_ || !itemPrefab || !itemParent) return;
    built_ = true;
    const auto& levels = ReadJson::Instance()->LevelDatas;
    auto* templateRect = RectTransform::Of(itemPrefab.Get());
    const float w = templateRect ? templateRect->rect().width : 0;
    for (int k = 0; k < int(levels.size()); ++k) {
        platform::GameObject* card = platform::GameObject::Instantiate(itemPrefab.Get(), itemParent.Get());
        card->SetName("StationItem" + std::to_string(k + 1));
        card->SetActive(true);
        if (auto* rt = RectTransform::Of(card)) {
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            const float scale = 1 - reduceSize * float(k);
            rt->SetLocalScale({scale, scale, scale});
            // The shrinking term keeps the space between neighbours equal to gaps. With a centred
            // pivot, w 300, gaps 60 and reduceSize 0.05, card 1 sits at 352.5 and is 285 wide, so
            // its left edge is at 210, 60 past card 0's edge at 150.
            rt->SetAnchoredPosition({(w + gaps - 0.5f * reduceSize * float(k) * w) * float(k), 0});
        }
        rightPos[k] = {card->transform()->localPosition(), card->transform()->localScale().x};
        StationItem* item = card->GetComponent<StationItem>();
        if (item && !icons.empty()) item->Init(icons[size_t(k) % icons.size()], 0, TextOf(levels[size_t(k)].mapName));
        else if (item) item->Init(nullptr, 0, TextOf(levels[size_t(k)].mapName));
        allInfos.emplace_back(item);
        items.emplace_back(card);
    }
    if (!rightPos.empty()) {
        const Vector3 p0 = rightPos[0].first;
        for (const auto& [k, place] : rightPos) leftPos[k] = {p0 * 2.0f - place.first, place.second};
    }
}

void UIAnimation::SetCurrentItem(int v) { currentItem = v; }

void UIAnimation::Left() {
    if (currentItem < int(items.size()) - 1) {
        currentItem += 1;
        Slide();
    }
}

void UIAnimation::Right() {
    if (currentItem > 0) {
        currentItem -= 1;
        Slide();
    }
}

void UIAnimation::Slide() {
    const int c = currentItem;
    for (int i = 0; i < int(items.size()); ++i) {
        platform::GameObject* card = items[size_t(i)].Get();
        if (!card) continue;
        // With c = 2, card 0 goes to leftPos[2], card 2 to rightPos[0] and card 3 to rightPos[1].
        const Place& to = i >= c ? rightPos[i - c] : leftPos[c - i];
        platform::Transform* t = card->transform();
        // A press during a slide would otherwise leave two tweens pulling the same card.
        platform::Tween::KillOn(t);
        platform::Tween::LocalMove(t, to.first, kSlideSeconds);
        platform::Tween::Scale(t, to.second, kSlideSeconds);
    }
}

void UIAnimation::SetChain(bool ison) {
    if (currentItem < 0 || currentItem >= int(allInfos.size())) return;
    if (StationItem* item = allInfos[size_t(currentItem)].Get()) item->SetChain(ison);
}

}  // namespace corvane
