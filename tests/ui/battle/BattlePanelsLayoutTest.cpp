// The five battle panel models as a player sees them on the 1080 x 1920 reference screen: everything
// on the screen, no two usable buttons on top of each other, every caption fits its button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/battle/BattleScreensKit.h"
#include "ui/battle/LosePanel.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/ReveivePanel.h"
#include "ui/battle/TriadDropPanel.h"
#include "ui/battle/WinPanel.h"

using namespace corvane;
using corvane::testkit::BattleScreensWorld;

namespace {

// Width in ems: a CJK glyph is one em, an ASCII one about 0.6.
float Ems(const std::string& s) {
    float n = 0;
    for (unsigned char c : s) {
        if (c < 0x80) n += 0.6f;
        else if ((c & 0xC0) != 0x80) n += 1.0f;
    }
    return n;
}

void Walk(platform::Transform* t, const std::function<void(platform::GameObject*)>& f) {
    if (!t->gameObject()->activeInHierarchy()) return;
    f(t->gameObject());
    for (int i = 0; i < t->childCount(); ++i) Walk(t->GetChild(i), f);
}

void ExpectLaidOut(platform::GameObject* root, const std::string& what) {
    SCOPED_TRACE(what);
    std::vector<platform::Button*> buttons;
    Walk(root->transform(), [&](platform::GameObject* go) {
        auto* rt = platform::RectTransform::Of(go);
        if (!rt || !go->GetComponent<platform::Graphic>()) return;
        const platform::Rect r = rt->worldRect();
        EXPECT_GE(r.x, -0.5f) << go->name();
        EXPECT_GE(r.y, -0.5f) << go->name();
        EXPECT_LE(r.x + r.width, 1080.5f) << go->name();
        EXPECT_LE(r.y + r.height, 1920.5f) << go->name();
        if (auto* b = go->GetComponent<platform::Button>()) buttons.push_back(b);
        if (auto* text = go->GetComponent<platform::Text>()) {
            EXPECT_LE(Ems(text->displayedText()) * float(text->fontSize()), r.width + 1) << go->name() << ": " << text->text();
        }
    });
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const platform::Rect a = platform::RectTransform::Of(buttons[i]->gameObject())->worldRect();
            const platform::Rect b = platform::RectTransform::Of(buttons[j]->gameObject())->worldRect();
            const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            // A popup's buttons lie over the screen below it, which its backdrop covers.
            const bool samePopup = buttons[i]->transform()->parent() == buttons[j]->transform()->parent();
            EXPECT_FALSE(overlap && samePopup) << buttons[i]->name() << " / " << buttons[j]->name();
        }
}

TEST(BattlePanelsLayoutTest, EveryPanelFitsTheReferenceScreen) {
    BattleScreensWorld w;
    w.BuildStage();
    w.stage->coinOutGame = 123456;
    w.stage->lastPlayerName = "长名字的玩家";
    for (const char* name : {TriadDropPanel::kName, ReveivePanel::kName, WinPanel::kName, LosePanel::kName}) {
        UIBase* panel = w.Show<UIBase>(name);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_EQ(panel->UIName(), name);
        ExpectLaidOut(panel->gameObject(), name);
        w.ui->HideUIPanel(name);
        w.engine().RunFor(0.5f);
    }
    auto h = platform::Assets::Instantiate(PreparePanel::kName, w.ui->normal.Get());
    w.engine().RunUntil([&] { return h->IsDone(); }, 1.0f);
    auto* prepare = h->Instance()->GetComponent<PreparePanel>();
    ASSERT_NE(prepare, nullptr);
    ExpectLaidOut(prepare->gameObject(), "prepare");
    ASSERT_TRUE(w.Tap(prepare->QiYuBtn.Get()));
    w.engine().RunFor(1.6f);
    ExpectLaidOut(prepare->gameObject(), "prepare with its offer");
    // The offer's backdrop covers the screen: the start of the battle cannot be pressed through it.
    EXPECT_FALSE(platform::EventSystem::current().ClickOn(prepare->CopyBtn->gameObject()));
}

}  // namespace
