// The clones' swords on the real stage: each clone carries a sword weapon in clone mode, fires from
// its own place toward the avatar's line, and the avatar's own volley waits a full interval.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/Player.h"
#include "battle/PlayerCopy.h"
#include "battle/StageTestKit.h"
#include "battle/weapons/FlyingSword.h"
#include "battle/weapons/FlyingSwordManager.h"

namespace corvane {
namespace {

TEST(CloneSwordsTest, EachCloneFiresSwordsOfItsOwnTowardTheAvatarsLine) {
    testkit::StageOptions options;
    options.devControls = false;
    testkit::StageWorld w(options);
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    ASSERT_TRUE(w.engine().RunUntil([&] { return bool(w.player->flyingSwordManager); }, 2.0f, 0.02f));
    w.Play();
    w.profile().SetCopyNum(1);
    w.Run(0.3f);
    FlyingSwordManager* own = w.player->flyingSwordManager.Get();
    w.player->ShowCopy();
    EXPECT_EQ(own->time, -0.01f);
    w.Frame();
    std::vector<FlyingSwordManager*> clones;
    for (platform::Transform* t : w.player->CopyParent->children())
        if (auto* copy = t->gameObject()->GetComponent<PlayerCopy>()) {
            ASSERT_TRUE(copy->flyingSwordManager);
            clones.push_back(copy->flyingSwordManager.Get());
        }
    ASSERT_EQ(clones.size(), 4u);
    for (FlyingSwordManager* m : clones) {
        EXPECT_TRUE(m->isCopy);
        EXPECT_EQ(m->playerTransform.Get(), static_cast<platform::Component*>(w.player));
    }
    // One interval later every clone has sent a sword of its own, starting beside itself.
    const int before = int(w.Spawned("Bullet", "FlyingSword").size());
    w.engine().RunFor(clones[0]->LaunchInterval() + 0.05f, 0.02f);
    std::vector<float> startsX;
    for (platform::GameObject* go : w.Spawned("Bullet", "FlyingSword")) startsX.push_back(go->transform()->position().x);
    EXPECT_GE(int(startsX.size()) - before, 4);
    const float playerX = w.player->transform()->position().x;
    int fromClones = 0;
    for (float x : startsX) fromClones += std::fabs(x - playerX) > 0.4f;
    EXPECT_GE(fromClones, 4) << "swords flying beside the clones' places";
}

}  // namespace
}  // namespace corvane
