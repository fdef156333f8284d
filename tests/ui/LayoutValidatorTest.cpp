// `corvane validate` on an assets folder: the shipped one passes; in a copy with broken layouts each
// problem is one line naming the file, the widget and the member, and the command fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/LayoutValidator.h"
#include "app/ValidateCommand.h"
#include "data/AssetsCopyTestKit.h"
#include "platform/AssetCatalogue.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

fs::path Shipped() { return platform::AssetCatalogue::DefaultAssetsRoot(); }

// A copy of the shipped assets whose layouts can be edited (the rest is linked).
class LayoutCopy : public testkit::AssetsCopy {
protected:
    LayoutCopy() : AssetsCopy("layouts") {}
};

TEST(LayoutValidatorTest, TheShippedAssetsPass) {
    int count = 0;
    const auto problems = LayoutValidator::Validate(Shipped(), &count);
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
    // An empty problem list alone would also come from a run that looked at nothing, so the count
    // must show that layouts were really read.
    EXPECT_GT(count, 20);
}

// Each case breaks a different layout file, so no edit can disturb the text another one looks for
// or hide its report.
TEST_F(LayoutCopy, EachBrokenLayoutIsOneLineNamingFileWidgetAndMember) {
    // key is the layout's path under layouts/ without ".json", from is text the shipped file has
    // to contain, to is its broken replacement, and line is the report expected. Rewording a
    // shipped layout can therefore require a new from here.
    struct Case {
        const char* key;
        const char* from;
        const char* to;
        const char* line;
    };
    // The widget in a report need not be the one edited. Renaming "backPanel" leaves the field
    // SetPanel::backPanel without its widget, so the line names the root SetPanel, which holds the
    // field.
    const Case cases[] = {
        {"UIPanel/SetPanel", R"("name": "backPanel")", R"("name": "backBtn")",
         "layouts/UIPanel/SetPanel.json: widget SetPanel: member SetPanel::backPanel: no widget \"backPanel\" for this field"},
        {"UIPanel/WinPanel", R"("image": {"color": "clear"})", R"("imagee": {"color": "clear"})",
         "layouts/UIPanel/WinPanel.json: widget WinPanel: member imagee: unknown widget kind \"imagee\""},
        {"UIPanel/ReveivePanel", R"("color": "battleGold")", R"("color": "battleGolden")",
         "layouts/UIPanel/ReveivePanel.json: widget ReveivePanel/Box/Title: member text.color: unknown colour style \"battleGolden\""},
        {"UIPanel/HomePanel", R"("sprite": "401")", R"("sprite": "4011")",
         "layouts/UIPanel/HomePanel.json: widget HomePanel/TopBar/CoinIcon: member image.sprite: unknown sprite \"4011\""},
        {"UIPanel/RankPanel", R"("fontSize": 64)", R"("fontSize": [64])",
         "layouts/UIPanel/RankPanel.json: widget RankPanel/Title: member text.fontSize: expected a positive whole number or a font size of the style sheet"},
        {"UIPanel/StationPanel", R"("name": "startBtn",)", R"("name": "startBtn", "canvasGroup": {"alpha": "half"},)",
         "layouts/UIPanel/StationPanel.json: widget StationPanel/startBtn: member canvasGroup.alpha: expected a number"},
        // A misspelt kind next to a good one.
        {"UIPanel/LosePanel", R"("text": {"fontSize": 52)", R"("image": {}, "t": {"fontSize": 52)",
         "layouts/UIPanel/LosePanel.json: widget LosePanel/Box/station: member t: unknown widget kind \"t\""},
        // A mistyped flag deep in a card.
        {"UIPanel/TriadDropPanel", R"("name": "Lit")", R"("name": "Lit", "active": "yes")",
         "layouts/UIPanel/TriadDropPanel.json: widget TriadDropPanel/Card0/Star0/Lit: member active: expected true or false"},
        // The stand-ins' own screens are held to the same rules.
        {"sdk/TapAdVideoOverlay", R"("name": "SkipBtn")", R"("name": "SkipButton")",
         "layouts/sdk/TapAdVideoOverlay.json: widget TapAdVideoOverlay: member TapAdVideoOverlay::skipBtn_: no widget \"SkipBtn\" for this field"},
        {"sdk/SdkDialog", R"("name": "Lines")", R"("name": "Rows")",
         "layouts/sdk/SdkDialog.json: widget SdkDialog: member SdkDialogView::lines: no widget \"Panel/Lines\" for this field"},
        {"sdk/SdkDialog/Choice", R"("color": "#338CD9FF")", R"("color": "#338CD9F")",
         "layouts/sdk/SdkDialog/Choice.json: widget Choice: member image.color: malformed colour \"#338CD9F\""},
    };
    // All edits are in place before the single run, so the command must carry on past the first
    // broken file to report the rest.
    for (const auto& c : cases) Edit(c.key, c.from, c.to);
    const std::string d = dir.string();
    char prog[] = "corvane", sub[] = "validate";
    // argv wants mutable pointers, hence the two char arrays and the cast. The string d owns the
    // path's characters and must outlive the call.
    char* argv[] = {prog, sub, const_cast<char*>(d.c_str())};
    // Both captures end before the first EXPECT, because a failure message printed during a
    // capture would land in the captured text.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int rc = RunValidateCommand(3, argv);
    // The added newline lets the first line of output match too: each expected line is searched
    // for with "\n" in front, so it must begin a line. Order is not checked, nor is text after the
    // expected part.
    const std::string out = "\n" + testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 1);
    for (const auto& c : cases) EXPECT_NE(out.find(std::string("\n") + c.line), std::string::npos) << c.line << "\n--- got:\n" << out;
    // The eleven cases need "11 problems" in the summary. An edit that set off a second report
    // would make it 12 and fail here, even with every expected line found.
    EXPECT_NE(err.find(std::to_string(std::size(cases)) + " problems"), std::string::npos) << err;
}

TEST_F(LayoutCopy, AFieldOfTheWrongKindAChildOutOfPlaceAndAMissingLayoutAreNamed) {
    // The order of these two edits matters. The real button first gives up its name, then the Tip
    // widget takes it, so the name is never held by two widgets. The field then finds a widget
    // called reveiveBtn, but one without a button.
    Edit("UIPanel/ReveivePanel", R"("name": "reveiveBtn")", R"("name": "reveiveBtnOld")");
    Edit("UIPanel/ReveivePanel", R"("name": "Tip")", R"("name": "reveiveBtn")");
    // The first slot's glow holds the icon's picture: the screen reads the icon at place 1.
    Edit("UIPanel/PreparePanel", R"("size": [110, 110],
          "rawImage": {"raycast": false} })", R"("size": [110, 110] })");
    // The layouts under dir have to be real copies: removing a file through a linked folder would
    // delete the shipped one.
    fs::remove(dir / "layouts" / "UIPanel" / "SignInPanel.json");
    fs::remove(dir / "layouts" / "sdk" / "SdkDialog" / "Line.json");
    const auto problems = LayoutValidator::Validate(dir);
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    // These expected texts end in "\n", so the end of each report is pinned as well, which the
    // command test above leaves open.
    EXPECT_NE(all.find("layouts/UIPanel/ReveivePanel.json: widget ReveivePanel/Box/reveiveBtn: member ReveivePanel::reveiveBtn: "
                       "this widget has no button, which the field needs\n"),
              std::string::npos)
        << all;
    // The edit took the rawImage from a child, but the report names the parent Slot0, since the
    // rule is about what stands at a given place among its children.
    EXPECT_NE(all.find("layouts/UIPanel/PreparePanel.json: widget PreparePanel/Slot0: member PreparePanel reads child 1: its "
                       "child at place 1 must be a rawImage (the screen reads it by its place)\n"),
              std::string::npos)
        << all;
    // A missing file has no widget or member to name, so the report gives the screen's key
    // instead.
    EXPECT_NE(all.find("layouts/UIPanel/SignInPanel.json: missing: the game builds the screen \"UIPanel/SignInPanel\" from it\n"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("layouts/sdk/SdkDialog/Line.json: missing: the game builds the screen \"sdk/SdkDialog/Line\" from it\n"),
              std::string::npos)
        << all;
}

}  // namespace
}  // namespace corvane
