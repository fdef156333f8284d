// The asset catalogue: keys, asynchronous completion in a later frame, progress, failures that name
// the key, textures, models and scene loads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Routine.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

using namespace corvane::platform;
namespace fs = std::filesystem;

namespace {

// Tests the asset catalogue with real files in a temporary folder and an engine stepped by hand. A
// test writes files, registers them under keys and asks for a handle; the request finishes during
// a later engine step, so the checks before and after that step show what happens when. Requests
// through the static Assets functions reach the same catalogue as the fixture's own reference.
// Small components record in which frame and phase something ran, and failures are read both from
// the handle and from the engine's log.
std::string EncodePng(int w, int h, const std::vector<uint8_t>& rgba) {
    std::string out;
    // The encoder passes its bytes to the callback together with the address of out, and the
    // callback appends them. The last argument is the length of one row in bytes, four for each
    // pixel.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size));
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// Counts its updates, so a test can tell whether a callback ran before or after the Update of the
// same frame.
struct Marker : Component {
    uint8_t FramePhases() const override { return kUpdatePhase; }
    int updates = 0;
    void Update() override { ++updates; }
};

class AssetCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Many tests provoke errors on purpose. They stay off the console but can still be found
        // in the recent messages.
        engine.log().SetConsole(false);
        std::string tmpl = (fs::temp_directory_path() / "corvane-assets-XXXXXX").string();
        // mkdtemp writes the final name into the string's own buffer. On failure the ASSERT stops
        // the test before root is set.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        // An explicit root makes relative paths point into the temporary folder, whatever the
        // environment says.
        cat.SetAssetsRoot(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Makes the folders in between first. The stream is a temporary that closes at the end of the
    // statement, so the file is complete before anything loads it.
    void Write(const std::string& rel, const std::string& bytes) {
        fs::path p = fs::path(root) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Needs the type and the text in the same message, so a warning with the right words does not
    // pass for an error.
    bool LogHas(LogType type, const std::string& needle) {
        for (const auto& [t, m] : engine.log().recent())
            if (t == type && m.find(needle) != std::string::npos) return true;
        return false;
    }

    Engine engine{3};
    // Initialised from engine, so it has to stay declared after it.
    AssetCatalogue& cat = engine.System<AssetCatalogue>();
    std::string root;
};

// Covers each way of asking for a key that is not there, and one key that exists as another kind.
// The failure has to arrive like a success would: in a later frame and through the same callback.
TEST_F(AssetCatalogueTest, MissingKeysFailInALaterFrameNamingTheKey) {
    cat.RegisterTexture("onlyATexture", "x.png");
    struct Case {
        const char* what;
        AssetHandle h;
    };
    std::vector<Case> cases = {
        {"text", cat.Load("noTable", AssetKind::Text)},
        {"texture", cat.Load("noIcon", AssetKind::Texture)},
        {"audio", cat.Load("noSound", AssetKind::Audio)},
        {"model", cat.Load("noModel", AssetKind::Model)},
        {"instance", cat.Instantiate("noPrefab")},
        {"scene", cat.LoadScene("noScene")},
        {"wrong kind", cat.Load("onlyATexture", AssetKind::Text)},
    };
    // Same order as the cases above, since the loop pairs them by index.
    const std::vector<std::string> keys = {"noTable",  "noIcon",  "noSound",     "noModel",
                                           "noPrefab", "noScene", "onlyATexture"};
    int called = 0;
    for (auto& c : cases) {
        c.h->Completed += [&](const AssetHandle&) { ++called; };
        EXPECT_FALSE(c.h->IsDone()) << c.what;  // never inside the call
        EXPECT_EQ(c.h->Status(), AssetStatus::None);
    }
    EXPECT_EQ(called, 0);
    engine.Step();
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& h = cases[i].h;
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(h->IsDone());
        EXPECT_EQ(h->Status(), AssetStatus::Failed);
        EXPECT_FALSE(h->Succeeded());
        // The key is looked for with its quotes, so a longer name that contains it does not match.
        EXPECT_NE(h->Error().find("\"" + keys[i] + "\""), std::string::npos) << h->Error();
        EXPECT_EQ(h->asset(), nullptr);
        EXPECT_EQ(h->Instance(), nullptr);
        EXPECT_TRUE(LogHas(LogType::Error, keys[i]));
    }
    // Seven requests, seven calls: a failed request still completes, so code waiting for it is not
    // left hanging.
    EXPECT_EQ(called, int(cases.size()));
    EXPECT_NE(cases.back().h->Error().find("texture"), std::string::npos) << "says what the key does name";
    EXPECT_EQ(engine.activeSceneName(), "");  // a missing scene leaves the current one alone
}

TEST_F(AssetCatalogueTest, FolderRegistrationMapsStemsToKeysAndTextLoads) {
    Write("tables/box.json", "[{\"id\":1}]");
    // The capital extension counts as json, while the text file and the file in the subfolder do
    // not, which gives 2 of the 4 files.
    Write("tables/weaponTable.JSON", "[]\n");
    Write("tables/notes.txt", "not a table");
    Write("tables/sub/deep.json", "[]");
    EXPECT_EQ(cat.RegisterFolder("tables", AssetKind::Text, "json"), 2);
    EXPECT_EQ(cat.Keys(AssetKind::Text), (std::vector<std::string>{"box", "weaponTable"}));
    // The extension works with or without its dot, and the prefix goes in front of the file's
    // stem, so the same file now has the keys "box" and "t/box".
    EXPECT_EQ(cat.RegisterFolder("tables", AssetKind::Text, ".json", "t/"), 2);
    EXPECT_TRUE(cat.Contains("t/weaponTable", AssetKind::Text));
    // A missing folder registers nothing and is logged instead of throwing.
    EXPECT_EQ(cat.RegisterFolder("nowhere", AssetKind::Text, ".json"), 0);
    EXPECT_TRUE(LogHas(LogType::Error, "nowhere"));

    AssetHandle h = Assets::Load<TextAsset>("box");
    engine.Step();
    ASSERT_TRUE(h->Succeeded()) << h->Error();
    ASSERT_NE(h->Result<TextAsset>(), nullptr);
    EXPECT_EQ(h->Result<TextAsset>()->text(), "[{\"id\":1}]");
    EXPECT_EQ(h->Result<TextAsset>()->name(), "box");
    EXPECT_EQ(h->Result<Texture>(), nullptr);  // wrong type reads empty
}

TEST_F(AssetCatalogueTest, PngDecodesIntoNamedRgbaTextureAndLoadsShareIt) {
    // 2 x 3, rows from the top: red, green / blue, white / half-transparent black, clear.
    std::vector<uint8_t> px = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                               255, 255, 255, 255, 0, 0,   0, 128, 0, 0, 0,   0};
    Write("art/icons/1001.png", EncodePng(2, 3, px));
    ASSERT_EQ(cat.RegisterFolder("art/icons", AssetKind::Texture, ".png"), 1);
    AssetHandle a = Assets::Load<Texture>("1001");
    AssetHandle b = Assets::Load<Texture>("1001");
    // One step finishes both requests, so they are in progress at the same time and must still end
    // up with one texture.
    engine.Step();
    ASSERT_TRUE(a->Succeeded()) << a->Error();
    auto tex = a->Result<Texture>();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->name(), "1001");
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->height(), 3);
    // PNG keeps pixels exactly, so the bytes have to come back unchanged and in the same order,
    // rows from the top.
    EXPECT_EQ(tex->pixels(), px);
    // The column comes first, then the row: (1, 0) is the second pixel of the top row.
    EXPECT_EQ(tex->PixelAt(1, 0), Color::green());
    EXPECT_EQ(tex->PixelAt(0, 1), Color::blue());
    EXPECT_NEAR(tex->PixelAt(0, 2).a, 128 / 255.0f, 1e-6);
    // Column 2 lies outside a texture two pixels wide, and such a read gives clear instead of a
    // neighbouring pixel.
    EXPECT_EQ(tex->PixelAt(2, 0), Color::clear());
    EXPECT_EQ(b->Result<Texture>(), tex);  // one texture for one key while it is held
}

// Three kinds of broken image, a registered file that does not exist and a folder in place of a
// file each fail their own request. The message carries the key, and for images the file name too,
// so the bad file can be found.
TEST_F(AssetCatalogueTest, BadFilesFailWithKeyAndPath) {
    std::string png = EncodePng(1, 1, {1, 2, 3, 4});
    Write("icons/garbage.png", "this is not an image");
    Write("icons/truncated.png", png.substr(0, png.size() / 2));
    Write("icons/empty.png", "");
    cat.RegisterFolder("icons", AssetKind::Texture, ".png");
    cat.RegisterText("gone", "tables/gone.json");  // registered, never written
    cat.RegisterText("folder", "icons");           // a folder, not a file
    for (const char* key : {"garbage", "truncated", "empty"}) {
        AssetHandle h = cat.Load(key, AssetKind::Texture);
        engine.Step();
        SCOPED_TRACE(key);
        EXPECT_EQ(h->Status(), AssetStatus::Failed);
        EXPECT_NE(h->Error().find(std::string("\"") + key + "\""), std::string::npos) << h->Error();
        EXPECT_NE(h->Error().find(std::string(key) + ".png"), std::string::npos) << h->Error();
    }
    for (const char* key : {"gone", "folder"}) {
        AssetHandle h = cat.Load(key, AssetKind::Text);
        engine.Step();
        EXPECT_EQ(h->Status(), AssetStatus::Failed) << key;
        EXPECT_NE(h->Error().find(std::string("\"") + key + "\""), std::string::npos) << h->Error();
    }
    // The immediate load has no handle to carry the error, so it gives null and writes the reason
    // to the log.
    EXPECT_EQ(cat.LoadNow<Texture>("garbage"), nullptr);
    EXPECT_TRUE(LogHas(LogType::Error, "garbage"));
}

// A headless run keeps a texture's file and decodes it only when its pixels are read: the same
// pixels, a bad header still fails the load, a broken body shows transparent and says so.
TEST_F(AssetCatalogueTest, WithNoFrameShownPixelsAreDecodedWhenFirstRead) {
    // Has to be set before the loads, because it decides whether they decode the pixels or just
    // read the header.
    engine.SetPresentsFrames(false);
    std::vector<uint8_t> px = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                               255, 255, 255, 255, 0, 0,   0, 128, 0, 0, 0,   0};
    const std::string png = EncodePng(2, 3, px);
    Write("icons/good.png", png);
    // Half of the file still holds the whole header with the size, but not the whole picture.
    Write("icons/truncated.png", png.substr(0, png.size() / 2));
    Write("icons/garbage.png", "this is not an image");
    Write("icons/empty.png", "");
    cat.RegisterFolder("icons", AssetKind::Texture, ".png");

    auto good = cat.LoadNow<Texture>("good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->width(), 2);
    EXPECT_EQ(good->height(), 3);
    // The first pixel read triggers the decoding; the size above was known without it.
    EXPECT_EQ(good->PixelAt(1, 0), Color::green());
    EXPECT_EQ(good->pixels(), px);

    auto truncated = cat.LoadNow<Texture>("truncated");
    ASSERT_NE(truncated, nullptr) << "its header is whole";
    EXPECT_EQ(truncated->width(), 2);
    // No error yet: the load looked at the header alone, and the damage lies behind it.
    EXPECT_FALSE(LogHas(LogType::Error, "truncated"));
    // A failed decode gives 2 x 3 x 4 = 24 zero bytes, so the size still fits and the texture is
    // fully transparent.
    EXPECT_EQ(truncated->pixels(), std::vector<uint8_t>(2 * 3 * 4, 0));
    EXPECT_TRUE(LogHas(LogType::Error, "texture truncated"));

    // Without a readable header there is no size to report, so these two fail already while
    // loading.
    for (const char* key : {"garbage", "empty"}) {
        AssetHandle h = cat.Load(key, AssetKind::Texture);
        engine.Step();
        SCOPED_TRACE(key);
        EXPECT_EQ(h->Status(), AssetStatus::Failed);
        EXPECT_NE(h->Error().find(std::string(key) + ".png"), std::string::npos) << h->Error();
    }
}

TEST_F(AssetCatalogueTest, CompletionRunsInBeforeUpdateOfALaterFrame) {
    Write("a.txt", "A");
    cat.RegisterText("a", "a.txt");
    Marker* marker = GameObject::Create("m")->AddComponent<Marker>();
    engine.Step();  // marker started
    const int64_t started = engine.frameCount();
    AssetHandle h = Assets::Load<TextAsset>("a");
    int64_t doneFrame = -1;
    int updatesAtCompletion = -1;
    h->Completed += [&](const AssetHandle& done) {
        // The callback receives the very handle that was asked for, not a copy of its state.
        EXPECT_EQ(done, h);
        EXPECT_TRUE(done->IsDone());
        doneFrame = engine.frameCount();
        updatesAtCompletion = marker->updates;
    };
    // Taken just before the step, so an equal value inside the callback means this frame's Update
    // had not run yet.
    const int updatesBefore = marker->updates;
    engine.Step();
    EXPECT_EQ(doneFrame, started + 1);
    EXPECT_EQ(updatesAtCompletion, updatesBefore);  // before that frame's Update

    // A callback added to a finished request runs in the next frame, never inside the +=.
    int late = 0;
    h->Completed += [&](const AssetHandle&) { ++late; };
    EXPECT_EQ(late, 0);
    engine.Step();
    EXPECT_EQ(late, 1);
    engine.Step(3);
    // Three more frames bring no further call: a late callback runs once.
    EXPECT_EQ(late, 1);
}

TEST_F(AssetCatalogueTest, ProgressClimbsByFramesAndPerKeyPaceSetsTheOrder) {
    Write("t.txt", "t");
    cat.RegisterText("slow", "t.txt");
    cat.RegisterText("fast", "t.txt");
    // Sets the general pace of four frames; the next line gives one key a pace of its own, which
    // takes precedence.
    cat.SetLoadFrames(4);
    cat.SetLoadFrames("fast", 1);
    std::vector<std::string> order;
    AssetHandle slow = cat.Load("slow", AssetKind::Text);
    AssetHandle fast = cat.Load("fast", AssetKind::Text);
    for (auto& h : {slow, fast}) h->Completed += [&](const AssetHandle& d) { order.push_back(d->Key()); };
    // Starts with the value before any frame. Each of the four steps then adds a quarter: 0, 0.25,
    // 0.5, 0.75, 1.
    std::vector<float> seen = {slow->Progress()};
    for (int i = 0; i < 4; ++i) {
        engine.Step();
        seen.push_back(slow->Progress());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_TRUE(slow->IsDone());
    // "fast" was requested second but needs one frame instead of four, so the order follows the
    // pace and not the requests.
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_EQ(cat.pendingCount(), 0u);
}

struct Waiter : Component {
    std::string got;
    int64_t frame = -1;
    // The handle is taken by value, so the routine keeps its own copy while it is suspended; a
    // reference to the caller's temporary would be dangling by then.
    Routine Wait(AssetHandle h) {
        co_await h;
        // Waiting also ends when a load fails, so the result is checked before it is read.
        got = h->Succeeded() ? h->Result<TextAsset>()->text() : "failed";
        frame = Engine::Get().frameCount();
    }
};

TEST_F(AssetCatalogueTest, RoutineAwaitsAHandle) {
    Write("tables/box.json", "[1]");
    cat.RegisterText("box", "tables/box.json");
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    cat.SetLoadFrames(3);
    w->StartRoutine(w->Wait(Assets::Load<TextAsset>("box")));
    // Two of the three loading frames have passed, so the routine must still be waiting.
    engine.Step(2);
    EXPECT_EQ(w->got, "");
    engine.Step();
    EXPECT_EQ(w->got, "[1]");
    // No frame ran before the request, so frame 3 is the one in which the load finished, and the
    // routine continued in that same frame.
    EXPECT_EQ(w->frame, 3);
}

struct Tagged : Component {
    int id = 0;
    uint8_t FramePhases() const override { return kFixedUpdatePhase | kLateUpdatePhase; }
};

// An instance remembers the function that built it, and copying runs that function again. The
// builds counter shows at each step whether something was really built.
TEST_F(AssetCatalogueTest, ModelsInstantiateAndCopiesRunTheFactoryAgain) {
    int builds = 0;
    cat.RegisterModel("Enemy", [&builds] {
        ++builds;
        GameObject* go = GameObject::Create("Enemy");
        go->AddComponent<Tagged>()->id = 7;
        GameObject::Create("hpText")->transform()->SetParent(go->transform(), false);
        // The request's parent stands at (10, 0, 0). If attaching kept the world position, the
        // local one would become (-9, 2, 3) instead of staying (1, 2, 3).
        go->transform()->SetLocalPosition({1, 2, 3});
        return go;
    });
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    AssetHandle h = Assets::Instantiate("Enemy", parent->transform());
    // Asking builds nothing yet; the factory runs in the next step.
    EXPECT_EQ(builds, 0);
    engine.Step();
    ASSERT_TRUE(h->Succeeded()) << h->Error();
    GameObject* inst = h->Instance();
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(inst->transform()->parent(), parent->transform());
    EXPECT_EQ(inst->transform()->localPosition(), (Vector3{1, 2, 3}));  // the model's own local pose
    ASSERT_NE(inst->sourceFactory(), nullptr);

    GameObject* copy = GameObject::Instantiate(inst);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(copy->name(), "Enemy(Clone)");
    ASSERT_NE(copy->GetComponent<Tagged>(), nullptr);
    // The id is 7 because the factory set it again, and the child found below was rebuilt in the
    // same way.
    EXPECT_EQ(copy->GetComponent<Tagged>()->id, 7);
    EXPECT_NE(copy->transform()->Find("hpText"), nullptr);

    // A model asset loaded now and instantiated later.
    AssetHandle m = Assets::Load<ModelAsset>("Enemy");
    engine.Step();
    ASSERT_TRUE(m->Succeeded());
    EXPECT_EQ(builds, 2);  // loading a model builds nothing
    GameObject* later = m->Result<ModelAsset>()->Instantiate();
    EXPECT_EQ(builds, 3);
    // An object built from the model asset keeps the plain name; the "(Clone)" ending belongs to
    // copies of an existing object.
    EXPECT_EQ(later->name(), "Enemy");

    // Releasing the instantiation destroys its object; ReleaseInstance knows only such objects.
    Ref<GameObject> ref(inst);
    // This object came from the model asset and not from an instantiation request, so the
    // catalogue refuses it and leaves it alone.
    EXPECT_FALSE(Assets::ReleaseInstance(later));
    Assets::Release(h);
    // The destruction is checked after a full frame, when the guarded reference has to read empty.
    engine.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(h->Instance(), nullptr);
}

TEST_F(AssetCatalogueTest, FactoryFailuresAndLostParentsFailTheRequest) {
    // The return type is written out because a lambda that only throws would otherwise return
    // void. The null one below needs it for a similar reason.
    cat.RegisterModel("Broken", []() -> GameObject* { throw std::runtime_error("no mesh"); });
    cat.RegisterModel("Empty", []() -> GameObject* { return nullptr; });
    cat.RegisterModel("Fine", [] { return GameObject::Create("Fine"); });
    GameObject* parent = GameObject::Create("p");
    AssetHandle broken = cat.Instantiate("Broken");
    AssetHandle empty = cat.Instantiate("Empty");
    AssetHandle orphan = cat.Instantiate("Fine", parent->transform());
    // The parent disappears between the request and its completion. The request must fail then,
    // not attach to a destroyed object or leave the new one without a parent.
    GameObject::DestroyImmediate(parent);
    engine.Step();
    for (const auto& h : {broken, empty, orphan}) {
        EXPECT_EQ(h->Status(), AssetStatus::Failed) << h->Key();
        EXPECT_NE(h->Error().find("\"" + h->Key() + "\""), std::string::npos) << h->Error();
    }
    // The text of the exception reaches the handle, so the cause is visible without the log.
    EXPECT_NE(broken->Error().find("no mesh"), std::string::npos);
    // Nothing named "Fine" may remain in the scene after its request has failed.
    EXPECT_EQ(GameObject::Find("Fine"), nullptr);
}

TEST_F(AssetCatalogueTest, SceneLoadKeepsSurvivorsAndBuildsTheNewScene) {
    GameObject* keep = GameObject::Create("ReadJson");
    // Marks the object to survive the change of scene; the unmarked HomePanel is the counterpart
    // that must go.
    GameObject::KeepAcrossScenes(keep);
    Ref<GameObject> gone(GameObject::Create("HomePanel"));
    cat.RegisterScene("StationScene", [] {
        GameObject::Create("StationManager");
        Pool::Create("Bullet");  // the first pool creates the pool registry mid-frame
    });
    AssetHandle h = Assets::LoadScene("StationScene");
    // The old scene stays whole until the next step, so code that asks for a scene can finish its
    // frame.
    EXPECT_TRUE(gone);
    EXPECT_EQ(GameObject::Find("StationManager"), nullptr);
    std::string sceneAtCallback;
    // Records the name inside the callback, to show that the new scene is already the active one
    // when listeners hear of it.
    h->Completed += [&](const AssetHandle&) { sceneAtCallback = engine.activeSceneName(); };
    engine.Step();
    ASSERT_TRUE(h->Succeeded()) << h->Error();
    EXPECT_EQ(h->Progress(), 1.0f);
    EXPECT_FALSE(gone);
    EXPECT_EQ(GameObject::Find("ReadJson"), keep);
    EXPECT_NE(GameObject::Find("StationManager"), nullptr);
    EXPECT_NE(Pool::Find("Bullet"), nullptr);
    EXPECT_EQ(engine.activeSceneName(), "StationScene");
    EXPECT_EQ(sceneAtCallback, "StationScene");

    // A scene builder that throws must fail its request with key and cause, and must not take the
    // engine down with it.
    cat.RegisterScene("Bad", [] { throw std::runtime_error("missing camera"); });
    AssetHandle bad = Assets::LoadScene("Bad");
    engine.Step();
    EXPECT_EQ(bad->Status(), AssetStatus::Failed);
    EXPECT_NE(bad->Error().find("\"Bad\""), std::string::npos);
    EXPECT_NE(bad->Error().find("missing camera"), std::string::npos);
    // The object kept across scenes also survives a load that failed.
    EXPECT_EQ(GameObject::Find("ReadJson"), keep);
}

TEST_F(AssetCatalogueTest, ReleasedRequestsNeverCallBackAndCallbacksAreGuarded) {
    Write("a.txt", "A");
    cat.RegisterText("a", "a.txt");
    int calls = 0;
    AssetHandle released = cat.Load("a", AssetKind::Text);
    released->Completed += [&](const AssetHandle&) { ++calls; };
    // Released before its frame came: the request is done and failed at once, without a step, and
    // its callback must stay silent.
    Assets::Release(released);
    EXPECT_TRUE(released->IsDone());
    EXPECT_EQ(released->Status(), AssetStatus::Failed);
    EXPECT_NE(released->Error().find("\"a\""), std::string::npos);

    // One throwing callback is logged; the next still runs. A callback tied to a destroyed owner is skipped.
    AssetHandle h = cat.Load("a", AssetKind::Text);
    // Destroyed again before the step, which leaves the callback tied to it without an owner.
    GameObject* owner = GameObject::Create("owner");
    h->Completed += [](const AssetHandle&) { throw std::runtime_error("handler broke"); };
    h->Completed += [&](const AssetHandle&) { ++calls; };
    h->Completed.Add(owner, [&](const AssetHandle&) { calls += 100; });
    GameObject::DestroyImmediate(owner);
    engine.Step(2);
    // The single call comes from the plain callback. A callback of the released request would make
    // it 2, and the one with the destroyed owner would add 100.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(LogHas(LogType::Exception, "handler broke"));
    EXPECT_TRUE(h->Succeeded());
    Assets::Release(h);
    // After the release the handle no longer gives out its asset, although the load had succeeded.
    EXPECT_EQ(h->Result<TextAsset>(), nullptr);
}

TEST_F(AssetCatalogueTest, AssetsRootComesFromTheSettingOrTheEnvironment) {
    // A second catalogue without an explicit root, so the fallbacks can be seen; the fixture's own
    // has its root set.
    AssetCatalogue fresh;
    const char* env = std::getenv(AssetCatalogue::kAssetsRootEnv);
    // An environment variable that is set but empty counts as absent, and the source folder's
    // assets are used. The test passes with or without the variable.
    EXPECT_EQ(fresh.assetsRoot(), env && *env ? std::string(env) : std::string(CORVANE_SOURCE_DIR) + "/assets");
    Application::Get().SetSetting(AssetCatalogue::kAssetsRootSetting, root + "/other");
    // The setting comes before the environment, and it takes effect on a catalogue that already
    // exists.
    EXPECT_EQ(fresh.assetsRoot(), root + "/other");
    EXPECT_EQ(fresh.ResolvePath("tables/box.json"), root + "/other/tables/box.json");
    // An absolute path is used as it is, without the root in front.
    EXPECT_EQ(fresh.ResolvePath("/abs/x.png"), "/abs/x.png");
    EXPECT_EQ(cat.assetsRoot(), root);  // an explicit root wins
}

}  // namespace
