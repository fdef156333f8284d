// Input as a scripted headless run sees it: key presses and pointer drags land in the next frame,
// last one frame, and a quick tap is never lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

using namespace corvane::platform;

namespace {

// Records, every Update, what a game component would see.
struct Probe : Component {
    uint8_t FramePhases() const override { return kUpdatePhase; }
    std::vector<std::string>* out;
    explicit Probe(std::vector<std::string>* o) : out(o) {}
    void Update() override {
        std::string s;
        if (Input::GetKeyDown(KeyCode::S)) s += "Sdown ";
        if (Input::GetKey(KeyCode::S)) s += "Sheld ";
        if (Input::GetKeyUp(KeyCode::S)) s += "Sup ";
        if (Input::GetPointerDown()) s += "Pdown ";
        if (Input::GetPointer()) s += "Pheld ";
        if (Input::GetPointerUp()) s += "Pup ";
        if (Input::GetPointer() || Input::GetPointerUp())
            s += "@" + std::to_string(int(Input::pointerPosition().x)) + "," + std::to_string(int(Input::pointerPosition().y));
        out->push_back(s);
    }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log().SetConsole(false);
        GameObject::Create("probe")->AddComponent<Probe>(&seen);
        engine.Step(1);
        seen.clear();
    }
    std::vector<std::string> seen;
    Engine engine{3};
    Input& input = engine.System<Input>();
};

TEST_F(InputTest, PressedKeyIsDownForOneFrameThenUp) {
    input.PressKey(KeyCode::S);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::S)) << "takes effect in the next frame, not at once";
    engine.Step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Sdown Sheld ", "Sup ", ""}));
}

TEST_F(InputTest, HeldKeyStaysHeldUntilReleased) {
    input.KeyDown(KeyCode::S);
    engine.Step(3);
    input.KeyUp(KeyCode::S);
    engine.Step(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Sdown Sheld ", "Sheld ", "Sheld ", "Sup "}));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
}

TEST_F(InputTest, DragReportsDownHeldPositionsAndUp) {
    input.PointerDown({100, 50});
    engine.Step(1);
    input.PointerMove({160, 50});
    engine.Step(1);
    input.PointerMove({220, 60});
    input.PointerUp({230, 60});
    engine.Step(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Pdown Pheld @100,50", "Pheld @160,50", "Pup @230,60", ""}));
    EXPECT_EQ(Input::pointerPosition().x, 230.0f);
}

TEST_F(InputTest, QuickTapsAndRepeatedPressesAreEachSeen) {
    // Two taps and a key press queued before one frame: each transition still gets its own frame.
    input.Tap({10, 10});
    input.Tap({20, 20});
    input.PressKey(KeyCode::S);
    engine.Step(6);
    EXPECT_EQ(seen, (std::vector<std::string>{"Pdown Pheld @10,10", "Pup @10,10", "Pdown Pheld @20,20",
                                              "Sdown Sheld Pup @20,20", "Sup ", ""}));
    EXPECT_EQ(input.pendingEvents(), 0u);
}

TEST_F(InputTest, UnbalancedEventsAreHarmless) {
    input.KeyUp(KeyCode::S);       // never pressed
    input.PointerUp({5, 5});       // never down: only moves the pointer
    input.KeyDown(KeyCode::None);  // not a key
    engine.Step(1);
    EXPECT_EQ(seen, (std::vector<std::string>{""}));
    EXPECT_EQ(Input::pointerPosition(), Vector2(5, 5));
}

TEST(InputEngineTest, EachEngineStartsWithCleanInput) {
    {
        Engine e{1};
        e.System<Input>().KeyDown(KeyCode::L);
        e.Step(1);
        EXPECT_TRUE(Input::GetKey(KeyCode::L));
    }
    Engine fresh{1};
    fresh.Step(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::L));
}

}  // namespace
