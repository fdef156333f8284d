// `corvane validate` on the 3D model documents: the shipped ones pass; in a copy with broken documents
// each problem is one line naming the file, the part and the member, and the command fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/ModelValidator.h"
#include "app/ValidateCommand.h"
#include "data/AssetsCopyTestKit.h"
#include "platform/AssetCatalogue.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

fs::path Shipped() { return platform::AssetCatalogue::DefaultAssetsRoot(); }

std::string Lines(const std::vector<std::string>& problems) {
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    return all;
}

// A copy of the shipped assets whose models can be edited (the rest is linked).
class ModelCopy : public testkit::AssetsCopy {
protected:
    ModelCopy() : AssetsCopy("models") {}
};

TEST(ModelValidatorTest, TheShippedModelsPass) {
    int count = 0;
    const auto problems = ModelValidator::Validate(Shipped(), &count);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    EXPECT_EQ(count, 46);  // 30 monsters and bosses, their burst, the avatar, pickups, glove, ground, rig, 8 weapon models, the sword demo scene
}

TEST_F(ModelCopy, EachBrokenDocumentIsOneLineNamingFilePartAndMember) {
    struct Case {
        const char* key;
        const char* from;
        const char* to;
        const char* line;
    };
    const Case cases[] = {
        {"Monster_Wolf", R"({"type": "Enemy"})", R"({"type": "Enemyy"})",
         "models/Monster_Wolf.json: part Monster_Wolf: member components[1].type: unknown component \"Enemyy\""},
        {"Monster_Bat", R"("height": 0.06)", R"("heigth": 0.06)",
         "models/Monster_Bat.json: part Monster_Bat/Body: member components[0].heigth: \"IdleBob\" has no setting \"heigth\""},
        {"Player", R"("radius": 0.25)", R"("radius": "big")",
         "models/Player.json: part PlayerModel: member components[0].radius: expected a number"},
        {"FlyingSword", R"("mesh": "glow")", R"("mesh": "glo")",
         "models/FlyingSword.json: part FlyingSword/Glow: member mesh: unknown mesh \"glo\" (not in the document's \"meshes\")"},
        {"Symbol", R"("layer": "Bullet")", R"("layer": "Bulet")",
         "models/Symbol.json: part Symbol: member layer: unknown layer \"Bulet\""},
        {"Fire", R"("shape": "box")", R"("shape": "cube")",
         "models/Fire.json: member meshes.heat.parts[0].shape: unknown shape \"cube\" (box, sphere, capsule, cylinder, cone, ring, quad or bar)"},
        {"Trunk", R"("TrunkControl"})", R"("TrunkControl"}, {"type": "Text", "alignment": "middle"})",
         "models/Trunk.json: part Trunk: member components[1].alignment: unknown value \"middle\""},
        // A colour the including document's palette lacks, found in the shared parts list.
        {"Boss_ChaosGod", R"({"body": )", R"({"bodi": )",
         "models/parts/brute.json: member parts[0].color: unknown palette colour \"body\" (included by models/Boss_ChaosGod.json)"},
        {"Orb", R"("root")", R"("roots")", "models/Orb.json: member roots: unknown member"},
    };
    for (const auto& c : cases) Edit(c.key, c.from, c.to);
    fs::remove(dir / "models" / "Monster_Slime.json");  // the enemy table shows it
    std::ofstream(dir / "models" / "parts" / "spare.json") << R"({"parts": []})";
    const std::string d = dir.string();
    char prog[] = "corvane", sub[] = "validate";
    char* argv[] = {prog, sub, const_cast<char*>(d.c_str())};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int rc = RunValidateCommand(3, argv);
    std::string out = "\n";
    out += testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 1);
    for (const auto& c : cases) {
        std::string line = "\n";
        line.append(c.line).append("\n");
        EXPECT_NE(out.find(line), std::string::npos) << c.line << "\n--- got:\n" << out;
    }
    EXPECT_NE(out.find("\nmodels/Monster_Slime.json: missing: the game builds the model \"Monster_Slime\" from it\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nmodels/parts/spare.json: not included by any model\n"), std::string::npos) << out;
    EXPECT_NE(err.find(std::to_string(std::size(cases) + 2) + " problems"), std::string::npos) << err;
}

TEST_F(ModelCopy, ABrokenSharedPartsListIsNamedThroughEveryModelThatUsesIt) {
    Edit("parts/walker", R"("radius": 0.17)", R"("radius": -1)");
    const auto problems = ModelValidator::Validate(dir);
    const std::string all = Lines(problems);
    EXPECT_NE(all.find("models/parts/walker.json: member parts[1].radius: expected a number above 0 (included by models/Monster_Wolf.json)\n"),
              std::string::npos)
        << all;
    EXPECT_EQ(problems.size(), 6u) << all;  // the five walkers and the skeleton king
}

}  // namespace
}  // namespace corvane
