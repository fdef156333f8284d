/*
 * Shows the profile's experience as a scrollbar size and turns surplus experience into levels.
 * Events and Start lead to UpdateScrollBar, which first looks for a bar with levelling_ raised,
 * then changes PlayerData if needed and ends by drawing. The flag stays up during the change, so
 * handlers that run inside it cannot level again.
 */
#include "ui/battle/ExpScrollBarUpdate.h"

#include <algorithm>
#include <string>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "data/ReadJson.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "profile/PlayerData.h"

namespace corvane {

// The scrollbar must be fetched before the closing update, which draws at once and may already
// raise the level.
void ExpScrollBarUpdate::Start() {
    _scrollbar = GetComponent<platform::Scrollbar>();
    auto& bus = EventDispatcher::Instance();
    bus.AddEventListener(EventDefine::EVENT_EXP_ADD, EventHandlerFunction(this, &ExpScrollBarUpdate::UpdateScrollBar));
    bus.AddEventListener(EventDefine::EVENT_LV_ADD, EventHandlerFunction(this, &ExpScrollBarUpdate::Redraw));
    UpdateScrollBar();
}

// Mirrors Start: a listener added there needs its removal here, or the bus would keep a handler
// for a destroyed bar.
void ExpScrollBarUpdate::OnDestroy() {
    auto& bus = EventDispatcher::Instance();
    bus.RemoveEventListener(EventDefine::EVENT_EXP_ADD,
                            EventHandlerFunction(this, &ExpScrollBarUpdate::UpdateScrollBar));
    bus.RemoveEventListener(EventDefine::EVENT_LV_ADD, EventHandlerFunction(this, &ExpScrollBarUpdate::Redraw));
}

void ExpScrollBarUpdate::SetSize(float s) {
    if (_scrollbar) _scrollbar->SetSize(s);
}

void ExpScrollBarUpdate::Redraw() {
    const auto& rows = ReadJson::Instance()->LvItemDatas;
    PlayerData& p = *PlayerData::Instance();
    const int lv = p.LV();
    // The empty check comes first because rows.back() needs a row.
    if (rows.empty() || lv < 1 || lv > int(rows.size()) || p.Exp() > rows.back().exp) {
        SetSize(1);
        return;
    }
    // Levels count from 1 and rows from 0. At level 2 with requirements 100, 200, an experience of
    // 50 gives 0.25.
    const int need = rows[size_t(lv - 1)].exp;
    SetSize(need > 0 ? float(p.Exp()) / float(need) : 1.0f);
}

void ExpScrollBarUpdate::UpdateScrollBar() {
    // A run started by our own (or another bar's) level-up only redraws.
    for (ExpScrollBarUpdate* bar : platform::GameObject::FindComponents<ExpScrollBarUpdate>(true))
        if (bar->levelling_) {
            Redraw();
            return;
        }
    const auto& rows = ReadJson::Instance()->LvItemDatas;
    if (rows.empty()) return;
    PlayerData& p = *PlayerData::Instance();
    const int top = int(rows.size());
    if (p.Exp() > rows.back().exp) {
        if (p.LV() != top) {
            levelling_ = true;
            // Lowers the flag on every way out of the block, exceptions included; left raised, it
            // would stop all levelling.
            struct Done { bool& f; ~Done() { f = false; } } done{levelling_};
            p.SetLV(top);
        }
        SetSize(1);
        return;
    }
    const int lv = p.LV();
    if (lv >= 1 && lv < top) {
        const int need = rows[size_t(lv - 1)].exp;
        if (need <= 0) {
            platform::Debug::LogError("lv: row " + std::to_string(lv - 1) + " (level " + std::to_string(lv) +
                                      ") needs " + std::to_string(need) + " experience; the level is not raised");
        } else if (p.Exp() >= need) {
            // With requirements 100, 100, 400 and 350 experience at level 2, k is min(3, 1) = 1,
            // leaving 250 at level 3.
            const int k = std::min(p.Exp() / need, top - lv);
            levelling_ = true;
            struct Done { bool& f; ~Done() { f = false; } } done{levelling_};
            p.ChangeTogether([&] {  // experience and level are stored together
                p.SetExp(p.Exp() - k * need);
                p.SetLV(lv + k);
            });
        }
    }
    Redraw();
}

}  // namespace corvane
