// The bus: dispatch order, copy-before-call, record reset between data listeners, identity of
// listeners, failures leaving Dispatch, ClearEvents.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/TestWorld.h"
#include "platform/GameObject.h"

using corvane::Boxed;
using corvane::DataEventHandlerFunction;
using corvane::DatasEventHandlerFunction;
using corvane::EventDefine;
using corvane::EventDispatcher;
using corvane::EventHandlerFunction;
namespace Corvane = corvane::Corvane;

namespace {

// Seventh in the table, so its value is 1006, which the "1006||5" check below spells out.
constexpr int kId = EventDefine::EVENT_BOSS_KILL;

// A plain object, not a component. Each method writes its id and a tag into one shared log, so a
// single comparison shows the order across listeners and kinds.
struct Listener {
    std::vector<std::string>* log;
    std::string id;
    Listener(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void OnEvent() { log->push_back(id + ":none"); }
    void Other() { log->push_back(id + ":other"); }
    void OnData(Corvane::EventArgs& e) { log->push_back(id + ":data=" + e.Data().ToString()); }
    // The empty check guards a[0]. The element count is logged too, so a wrapped single value can
    // be told from a missing one.
    void OnDatas(const std::vector<Boxed>& a) {
        log->push_back(id + ":datas[" + std::to_string(a.size()) + "]=" + (a.empty() ? "" : a[0].ToString()));
    }
    // Removes itself, then finishes its work.
    void RemoveSelf() {
        // Builds a new handler for the removal: the bus matches by object and method, so the one
        // used for adding need not be kept.
        EventDispatcher::Instance().RemoveEventListener(kId, EventHandlerFunction(this, &Listener::RemoveSelf));
        log->push_back(id + ":removed-self");
    }
};

// The tests expect an empty bus at their start, and several compare the listener maps with empty
// at their end.
class EventDispatcherTest : public ::testing::Test {
protected:
    corvane::testkit::TestWorld world;
    EventDispatcher& bus = EventDispatcher::Instance();
    std::vector<std::string> log;
};

// An id is 1000 plus its place in the table: EVENT_PLAY_MUSIC is at index 15 and so has to be
// 1015. The size check comes first, so an event added to the table but not to this list fails
// instead of going unnoticed.
TEST_F(EventDispatcherTest, TheIdsRunFrom1000InTableOrder) {
    const int ids[] = {EventDefine::EVENT_AD_ADD, EventDefine::EVENT_LV_ADD, EventDefine::EVENT_EXP_ADD,
                       EventDefine::EVENT_COIN_ADD, EventDefine::EVENT_ATT_ADD, EventDefine::EVENT_HP_ADD,
                       EventDefine::EVENT_BOSS_KILL, EventDefine::EVENT_GET_EXP_IN_GAME,
                       EventDefine::EVENT_GET_EXP_OUT_GAME, EventDefine::EVENT_GET_COIN_OUT_GAME,
                       EventDefine::EVENT_FIRST_TRIADS_TYPE, EventDefine::EVENT_TAKE_DAMAGE,
                       EventDefine::EVENT_SHOW_EFFECT, EventDefine::EVENT_UPDATE_WEAPON_NUM,
                       EventDefine::EVENT_EITHER_BUFF_TRIGGER, EventDefine::EVENT_PLAY_MUSIC,
                       EventDefine::EVENT_ADD_WEAPON_TO_PLAYER, EventDefine::EVENT_RANKSPRITEOVER,
                       EventDefine::EVENT_OPENID_GET_SUCCESS, EventDefine::EVENT_GAME_RANK_DATA,
                       EventDefine::EVENT_GAME_RANK_DATA_SPRITE, EventDefine::EVENT_GET_WX_ICON,
                       EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED, EventDefine::EVENT_CLICK_SIGNIN,
                       EventDefine::EVENT_CLICK_GM_ITEM, EventDefine::EVENT_COIN_NOT_ENOUGH,
                       EventDefine::EVENT_SHOW_HUNGRY_GLOVE};
    ASSERT_EQ(std::size(ids), size_t(EventDefine::kCount));
    for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(ids[i], 1000 + int(i)) << "position " << i;
}

// Looking up an id must not leave an empty list behind in a map, so the maps are checked as well
// as the calls.
TEST_F(EventDispatcherTest, NobodyListeningDoesNothing) {
    bus.Dispatch(kId);
    bus.Dispatch(kId, Boxed(5));
    bus.Dispatch("nobody", Boxed("x"));
    EXPECT_TRUE(bus.listener.empty());
    EXPECT_TRUE(bus.dataListners.empty());
    EXPECT_TRUE(bus.datasListners.empty());
}

// The add order is mixed on purpose: the datas listener goes in fourth yet runs first, and b's
// data listener runs before a's because it was added earlier. Kind decides first, add order
// second.
TEST_F(EventDispatcherTest, DatasThenDataThenNoDataEachInAddOrder) {
    Listener a(&log, "a"), b(&log, "b");
    bus.AddEventListener(kId, EventHandlerFunction(&a, &Listener::OnEvent));
    bus.AddEventListener(kId, DataEventHandlerFunction(&b, &Listener::OnData));
    bus.AddEventListener(kId, EventHandlerFunction(&b, &Listener::OnEvent));
    bus.AddEventListener(kId, DatasEventHandlerFunction(&a, &Listener::OnDatas));
    bus.AddEventListener(kId, DataEventHandlerFunction(&a, &Listener::OnData));
    bus.Dispatch(kId, Boxed(7));
    EXPECT_EQ(log, (std::vector<std::string>{"a:datas[1]=7", "b:data=7", "a:data=7", "a:none", "b:none"}));
}

TEST_F(EventDispatcherTest, ListChangesDuringADispatchTakeEffectFromTheNextOne) {
    Listener self(&log, "self"), victim(&log, "victim"), late(&log, "late");
    // remover takes victim out and adds late; victim still runs this time (it was in the copy), late does not.
    struct Remover {
        Listener* victim;
        Listener* late;
        // Logs nothing, so the expected logs hold just the other listeners' lines.
        void Run() {
            auto& bus = EventDispatcher::Instance();
            bus.RemoveEventListener(kId, EventHandlerFunction(victim, &Listener::OnEvent));
            bus.AddEventListener(kId, EventHandlerFunction(late, &Listener::OnEvent));
        }
    } r{&victim, &late};
    // The order matters: Run has to come before victim, or victim would have run before its
    // removal and the test would prove nothing.
    bus.AddEventListener(kId, EventHandlerFunction(&self, &Listener::RemoveSelf));
    bus.AddEventListener(kId, EventHandlerFunction(&r, &Remover::Run));
    bus.AddEventListener(kId, EventHandlerFunction(&victim, &Listener::OnEvent));

    // The copy holds self, Run and victim, and all three run. The live list afterwards is Run and
    // late.
    bus.Dispatch(kId);
    EXPECT_EQ(log, (std::vector<std::string>{"self:removed-self", "victim:none"}));
    log.clear();
    // Run now finds no victim to remove and adds late a second time, but that second entry is not
    // in this dispatch's copy, so late is logged once.
    bus.Dispatch(kId);
    EXPECT_EQ(log, (std::vector<std::string>{"late:none"}));
}

// Being a component lets the test free it through its game object while the bus still holds the
// handler.
struct ComponentListener : corvane::platform::Component {
    // The count lives in the test and not in the component, because it has to be read after the
    // component is gone. It must be set before the first dispatch, as OnEvent writes through it.
    int* calls = nullptr;
    void OnEvent() { ++*calls; }
};

TEST_F(EventDispatcherTest, AListenerWhoseObjectWasFreedMeanwhileIsSkipped) {
    using corvane::platform::GameObject;
    int calls = 0;
    GameObject* go = GameObject::Create("listener");
    auto* c = go->AddComponent<ComponentListener>();
    c->calls = &calls;
    int key = 0;
    // The first listener frees the second's object without it removing itself.
    bus.AddEventListener(kId, EventHandlerFunction(&key, [go] { GameObject::DestroyImmediate(go); }));
    bus.AddEventListener(kId, EventHandlerFunction(c, &ComponentListener::OnEvent));
    bus.Dispatch(kId);
    EXPECT_EQ(calls, 0);
}

// Listens from its constructor, before the engine has registered it.
struct EarlyListener : corvane::platform::Component {
    int calls = 0;
    EarlyListener() {
        EventDispatcher::Instance().AddEventListener(kId, EventHandlerFunction(this, &EarlyListener::OnEvent));
    }
    // Takes the handler out again under the same object and method, which is why the map is empty
    // after the object is destroyed.
    ~EarlyListener() override {
        EventDispatcher::Instance().RemoveEventListener(kId, EventHandlerFunction(this, &EarlyListener::OnEvent));
    }
    void OnEvent() { ++calls; }
};

// The counterpart of the freed listener above: a check for dead objects must not take one that was
// unknown to the engine when it was added for one that has gone.
TEST_F(EventDispatcherTest, AListenerAddedBeforeItsObjectIsRegisteredStillRuns) {
    auto* early = corvane::platform::GameObject::Create("early")->AddComponent<EarlyListener>();
    bus.Dispatch(kId);
    EXPECT_EQ(early->calls, 1);
    corvane::platform::GameObject::DestroyImmediate(early->gameObject());
    EXPECT_TRUE(bus.listener.empty());
}

// The bus does not merge equal registrations, so code that adds in a hook that can run twice must
// also remove twice.
TEST_F(EventDispatcherTest, DoubleAddRunsTwiceAndNeedsTwoRemovals) {
    Listener a(&log, "a");
    bus.AddEventListener(kId, EventHandlerFunction(&a, &Listener::OnEvent));
    bus.AddEventListener(kId, EventHandlerFunction(&a, &Listener::OnEvent));
    bus.Dispatch(kId);
    EXPECT_EQ(log.size(), 2u);

    // A freshly built handler for the same (object, method) pair removes one registration.
    bus.RemoveEventListener(kId, EventHandlerFunction(&a, &Listener::OnEvent));
    ASSERT_EQ(bus.listener.count(kId), 1u);
    EXPECT_EQ(bus.listener.at(kId).size(), 1u);
    log.clear();
    bus.Dispatch(kId);
    EXPECT_EQ(log.size(), 1u);

    bus.RemoveEventListener(kId, EventHandlerFunction(&a, &Listener::OnEvent));
    // With the last handler gone the id itself leaves the map, not just the contents of its list.
    // The tests that compare the maps with empty rely on this.
    EXPECT_EQ(bus.listener.count(kId), 0u);
    bus.RemoveEventListener(kId, EventHandlerFunction(&a, &Listener::OnEvent));  // nothing left: no effect
    EXPECT_TRUE(bus.listener.empty());
}

// Three near misses, each differing from the registered handler in one part: object, method or
// event id. None may remove it, so the list still holds one.
TEST_F(EventDispatcherTest, RemovalMatchesBothTargetAndMethod) {
    Listener a(&log, "a"), b(&log, "b");
    bus.AddEventListener(kId, EventHandlerFunction(&a, &Listener::OnEvent));
    bus.RemoveEventListener(kId, EventHandlerFunction(&b, &Listener::OnEvent));  // other object
    bus.RemoveEventListener(kId, EventHandlerFunction(&a, &Listener::Other));    // other method
    bus.RemoveEventListener(kId + 1, EventHandlerFunction(&a, &Listener::OnEvent));  // other event
    ASSERT_EQ(bus.listener.at(kId).size(), 1u);
    // A keyed lambda is removed by its key alone.
    int key = 0;
    bus.AddEventListener(kId, EventHandlerFunction(&key, [this] { log.push_back("lambda"); }));
    // The two lambdas have different bodies and cannot be compared, so the address of key is the
    // identity. Two lambdas sharing one key on the same event could not be told apart here.
    bus.RemoveEventListener(kId, EventHandlerFunction(&key, [] {}));
    bus.Dispatch(kId);
    EXPECT_EQ(log, (std::vector<std::string>{"a:none"}));
}

// Data listeners get the record by reference, so a change made by one could reach the next. The
// meddler is added first and alters the id, name and data; the second listener must still see what
// was sent.
TEST_F(EventDispatcherTest, EachDataListenerSeesTheRecordAsDispatched) {
    struct Meddler {
        void Change(Corvane::EventArgs& e) {
            e.SetData(Boxed(99));
            e.FillData(1, "changed", Boxed("other"));
        }
    } meddler;
    std::vector<std::string> seen;
    // Its value is unused; its address is what identifies the lambda.
    int key = 0;
    bus.AddEventListener(kId, DataEventHandlerFunction(&meddler, &Meddler::Change));
    bus.AddEventListener(kId, DataEventHandlerFunction(&key, [&](Corvane::EventArgs& e) {
                             seen.push_back(std::to_string(e.ID()) + "|" + e.Name() + "|" + e.Data().ToString());
                         }));
    bus.Dispatch(kId, Boxed(5));
    bus.Dispatch("named", Boxed(6));  // no listener under that name's ID
    // One line, read as id, name and data: 1006, an empty name because the dispatch was by id, and
    // 5 rather than the meddler's 99 or "other".
    EXPECT_EQ(seen, (std::vector<std::string>{"1006||5"}));
}

// Both dispatches reach the same listener, since the name is turned into an id for the lookup.
// Just the by-name form fills in Name, so the second line starts with an empty one.
TEST_F(EventDispatcherTest, ByNameFormsCarryTheNameAndAStableId) {
    std::vector<std::string> seen;
    int key = 0;
    bus.AddEventListener("Ping", DataEventHandlerFunction(&key, [&](Corvane::EventArgs& e) {
                             seen.push_back(e.Name() + "=" + e.Data().ToString());
                         }));
    EXPECT_EQ(bus.dataListners.count(EventDispatcher::NameToID("Ping")), 1u);
    bus.Dispatch("Ping", Boxed("pong"));
    bus.Dispatch(EventDispatcher::NameToID("Ping"), Boxed("by id"));
    EXPECT_EQ(seen, (std::vector<std::string>{"Ping=pong", "=by id"}));

    // The other kinds by name, and removal by name.
    Listener a(&log, "a");
    bus.AddEventListener("Ping", EventHandlerFunction(&a, &Listener::OnEvent));
    bus.AddEventListener("Ping", DatasEventHandlerFunction(&a, &Listener::OnDatas));
    // Sent without a value, yet the datas listener gets an array of one element whose text is
    // empty, hence "datas[1]=". The keyed data listener hears this too and adds to seen, which has
    // been checked by then.
    bus.Dispatch("Ping");
    EXPECT_EQ(log, (std::vector<std::string>{"a:datas[1]=", "a:none"}));
    bus.RemoveEventListener("Ping", EventHandlerFunction(&a, &Listener::OnEvent));
    bus.RemoveEventListener("Ping", DatasEventHandlerFunction(&a, &Listener::OnDatas));
    // The body given here is never called; key alone picks the registration to remove.
    bus.RemoveEventListener("Ping", DataEventHandlerFunction(&key, [](Corvane::EventArgs&) {}));
    EXPECT_TRUE(bus.listener.empty());
    EXPECT_TRUE(bus.dataListners.empty());
    EXPECT_TRUE(bus.datasListners.empty());
}

// The same payload looks different to the two kinds. A datas listener receives one element and
// finds the three values inside it, giving sizes 1 and 3, while a data listener gets the array
// directly from Data().
TEST_F(EventDispatcherTest, AnArrayDispatchIsTheDataItself) {
    std::vector<size_t> datasSizes;
    const std::vector<Boxed>* dataAsArray = nullptr;
    // Taken inside the listener, because the array belongs to the dispatch and the pointer should
    // not be followed after it returns.
    size_t dataArraySize = 0;
    int k1 = 0, k2 = 0;
    bus.AddEventListener(kId, DatasEventHandlerFunction(&k1, [&](const std::vector<Boxed>& a) {
                             datasSizes.push_back(a.size());
                             if (auto inner = a[0].As<std::vector<Boxed>>()) datasSizes.push_back(inner->size());
                         }));
    bus.AddEventListener(kId, DataEventHandlerFunction(&k2, [&](Corvane::EventArgs& e) {
                             dataAsArray = e.Data().As<std::vector<Boxed>>();
                             if (dataAsArray) dataArraySize = dataAsArray->size();
                         }));
    bus.Dispatch(kId, std::vector<Boxed>{Boxed(1), Boxed("two"), Boxed(3.0)});
    EXPECT_EQ(datasSizes, (std::vector<size_t>{1, 3}));  // one-element array holding the array
    EXPECT_EQ(dataArraySize, 3u);
}

// The exception leaves Dispatch with its type intact and nothing after it runs: neither the data
// listener added later nor the one without data, whose kind comes last. A listener that must not
// cut off others has to catch its own errors.
TEST_F(EventDispatcherTest, AFailingListenerStopsTheDispatchAndReachesTheCaller) {
    Listener before(&log, "before"), after(&log, "after");
    int key = 0;
    bus.AddEventListener(kId, DataEventHandlerFunction(&before, &Listener::OnData));
    bus.AddEventListener(kId, DataEventHandlerFunction(&key, [](Corvane::EventArgs&) {
                             throw std::runtime_error("listener broke");
                         }));
    bus.AddEventListener(kId, DataEventHandlerFunction(&after, &Listener::OnData));
    bus.AddEventListener(kId, EventHandlerFunction(&after, &Listener::OnEvent));
    EXPECT_THROW(bus.Dispatch(kId, Boxed(1)), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"before:data=1"}));
}

// The maps of the other two kinds are emptied, and the dispatch shows that the third still works.
// A datas listener that should stop therefore needs its own removal.
TEST_F(EventDispatcherTest, ClearEventsKeepsTheDatasListeners) {
    Listener a(&log, "a");
    bus.AddEventListener(kId, EventHandlerFunction(&a, &Listener::OnEvent));
    bus.AddEventListener(kId, DataEventHandlerFunction(&a, &Listener::OnData));
    bus.AddEventListener(kId, DatasEventHandlerFunction(&a, &Listener::OnDatas));
    bus.ClearEvents();
    EXPECT_TRUE(bus.listener.empty());
    EXPECT_TRUE(bus.dataListners.empty());
    bus.Dispatch(kId, Boxed("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:datas[1]=x"}));
}

TEST(BoxedTest, NumbersReadBackThroughTheirText) {
    struct Case {
        Boxed value;
        int expected;
    };
    const Case ok[] = {{Boxed(5), 5}, {Boxed(12.0), 12}, {Boxed(-3), -3}, {Boxed(" 42 "), 42},
                       {Boxed(std::string("+7")), 7}, {Boxed(2147483647), 2147483647}};
    for (const auto& c : ok) EXPECT_EQ(c.value.ToInt32(), c.expected) << c.value.ToString();
    // A fraction throws instead of being cut to 3, and 2147483648.0 is one above the int range. An
    // empty value fails just like empty text, and neither a double sign nor a blank between digits
    // is accepted.
    const Boxed bad[] = {Boxed(3.5), Boxed("abc"), Boxed(""), Boxed(), Boxed(2147483648.0), Boxed("+-1"),
                         Boxed("1 2")};
    for (const auto& b : bad) EXPECT_THROW(b.ToInt32(), std::invalid_argument) << b.ToString();
}

TEST(BoxedTest, TextIsHeldAsAString) {
    // Assigning a literal like this needs the conversion to Boxed to stay implicit; callers can
    // then pass plain text.
    Boxed literal = "fuhuo";
    ASSERT_NE(literal.As<std::string>(), nullptr);
    EXPECT_EQ(*literal.As<std::string>(), "fuhuo");
    // As asks for the exact type held and gives null for another; it does not convert as ToInt32
    // does.
    EXPECT_EQ(literal.As<int>(), nullptr);
    EXPECT_EQ(Boxed(true).ToString(), "True");
    EXPECT_EQ(Boxed(0.5f).ToString(), "0.5");
    EXPECT_FALSE(Boxed().HasValue());
}

}  // namespace
