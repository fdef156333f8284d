// The screens as they were built in code before they moved to layouts: kept only so a test can check
// that every layout builds the same tree.
#pragma once

namespace corvane::platform {
class GameObject;
}

namespace corvane::codebuilt {

platform::GameObject* BuildHomePanel();
platform::GameObject* BuildStationItem();
platform::GameObject* BuildStationPanel();
platform::GameObject* BuildInfoItem();
platform::GameObject* BuildRankPanel();
platform::GameObject* BuildSetPanel();
platform::GameObject* BuildTriadDropPanel();
platform::GameObject* BuildReveivePanel();
platform::GameObject* BuildWinPanel();
platform::GameObject* BuildLosePanel();
platform::GameObject* BuildPreparePanel();
platform::GameObject* BuildEquipPanel();
platform::GameObject* BuildEquipItemCell();
platform::GameObject* BuildBoxPanel();
platform::GameObject* BuildSignInPanel();
platform::GameObject* BuildBlessPanel();
platform::GameObject* BuildGMPanel();
platform::GameObject* BuildGMItem();

}  // namespace corvane::codebuilt
