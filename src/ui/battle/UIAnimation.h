// The sliding row of stage cards: one card per level row, the selected one centred at full size, the
// others to its right and left, each further one smaller by `reduceSize`.
//
// InitScreen builds the row once: card k (from 0) is a copy of the template, scaled 1 - reduceSize x k,
// at x = (w + gaps - 0.5 x reduceSize x k x w) x k from the centre (w: the template's width); that is
// rightPos[k]. leftPos[k] mirrors it about card 0. After every change of the centred card each card
// glides (0.5 s, position and scale) to rightPos[i - c] or leftPos[c - i]. Positions are kept in the
// row's own space, so the row stays right when the screen (and the canvas scale) changes.
#pragma once
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Sprite.h"
#include "ui/battle/StationItem.h"

namespace corvane {

class UIAnimation : public platform::Component {
public:
    static constexpr float kSlideSeconds = 0.5f;
    using Place = std::pair<platform::Vector3, float>;  // a position in the row and a scale

    std::vector<platform::Ref<StationItem>> allInfos;             // one per stage, in order
    std::vector<platform::Ref<platform::GameObject>> items;       // the card objects, same order
    float gaps = 60;
    // Twenty cards must all keep a positive scale: below 1/19.
    float reduceSize = 0.05f;
    platform::Ref<platform::GameObject> itemPrefab;  // the card template (inactive)
    platform::Ref<platform::Transform> itemParent;
    std::vector<std::shared_ptr<platform::Sprite>> icons;  // six card pictures
    std::map<int, Place> rightPos, leftPos;

    int CurrentItem() const { return currentItem; }
    void SetCurrentItem(int v);
    bool built() const { return built_; }

    // Builds the row from the level table (once).
    void InitScreen();
    // Centres the next card (if there is one) / the previous one.
    void Left();
    void Right();
    // The centred card's lock.
    void SetChain(bool ison);
    // Every card to its place for the current centre.
    void Slide();


private:
    int currentItem = 0;
    bool built_ = false;
};

}  // namespace corvane
