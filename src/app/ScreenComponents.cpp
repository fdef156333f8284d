/*
 * Fills a layout component table that maps the names written in screen layouts to C++ types.
 * Register adds a type as it is, while RegisterBound also has its fields filled from the layout's
 * widgets. The overload without arguments picks the running engine's table and passes it on. The
 * functions in ScreenLayout.cpp call it before they touch a layout, so repeated calls have to be
 * cheap.
 */
#include "app/ScreenComponents.h"

#include "battle/Effect.h"
#include "battle/LoadPanel.h"
#include "core/PlayTapMusic.h"
#include "core/UIManager.h"
#include "platform/ui/LayoutLibrary.h"
#include "ui/battle/ExpScrollBarUpdate.h"
#include "ui/battle/LosePanel.h"
#include "ui/battle/PlayerIconUpdate.h"
#include "ui/battle/PlayerNameUpdate.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/ReveivePanel.h"
#include "ui/battle/StationItem.h"
#include "ui/battle/StationPanel.h"
#include "ui/battle/TreasureAnimation.h"
#include "ui/battle/TriadDropItem.h"
#include "ui/battle/TriadDropPanel.h"
#include "ui/battle/TxtUpdate.h"
#include "ui/battle/UIAnimation.h"
#include "ui/battle/WinPanel.h"
#include "ui/equipment/BoxDark.h"
#include "ui/equipment/EnhanceFinish.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/EquipItem.h"
#include "ui/equipment/InfinityGridLayoutGroup.h"
#include "ui/equipment/IntensifyEquip.h"
#include "ui/equipment/IntensifyText.h"
#include "ui/equipment/MergeFinish.h"
#include "ui/equipment/Mix_popup.h"
#include "ui/equipment/PopupText.h"
#include "ui/home/BlessItem.h"
#include "ui/home/BlessPanel.h"
#include "ui/home/BoxItem_FL.h"
#include "ui/home/BoxItem_GK.h"
#include "ui/home/BoxPanel.h"
#include "ui/home/GMItem.h"
#include "ui/home/GMPanel.h"
#include "ui/home/HomePanel.h"
#include "ui/home/InfoItem.h"
#include "ui/home/RankPanel.h"
#include "ui/battle/StageCardSwipe.h"
#include "ui/home/RewardFrame.h"
#include "ui/home/SetPanel.h"
#include "ui/home/SignInItem.h"
#include "ui/home/SignInPanel.h"
#include "ui/home/StageBlessings.h"

namespace corvane {

// Fetches the table anew on each call, so the check for earlier registration is made against the
// table now in use.
void RegisterScreenComponents() { RegisterScreenComponents(platform::LayoutLibrary::Get().components()); }

void RegisterScreenComponents(platform::LayoutComponents& c) {
    // The first name registered stands for the whole list: if it is present, everything below is
    // skipped. Keep its registration in this function, and do not register that name elsewhere
    // beforehand, or the other components would be missing from the table.
    if (c.Contains("PlayTapMusic")) return;
    // The string is what layouts refer to; renaming a class must leave it alone unless the layouts
    // change too.
    c.Register<PlayTapMusic>("PlayTapMusic");
    c.Register<AttTxtUpdate>("AttTxtUpdate");
    c.Register<HpTxtUpdate>("HpTxtUpdate");
    c.Register<CoinTxtUpdate>("CoinTxtUpdate");
    c.Register<LvTxtUpdate>("LvTxtUpdate");
    c.Register<ExpScrollBarUpdate>("ExpScrollBarUpdate");
    c.Register<PlayerIconUpdate>("PlayerIconUpdate");
    c.Register<PlayerNameUpdate>("PlayerNameUpdate");
    c.Register<StageBlessings>("StageBlessings");
    // Binding does not cover everything: BuildMainScene sets the banner's bgs itself from the
    // style sheet.
    c.RegisterBound<Effect>("Effect");
    c.RegisterBound<UIManager>("UIManager");
    c.RegisterBound<LoadPanel>("LoadPanel");
    c.Register<UIAnimation>("UIAnimation");
    c.Register<StageCardSwipe>("StageCardSwipe");
    c.RegisterBound<TreasureAnimation>("TreasureAnimation");
    c.Register<InfinityGridLayoutGroup>("InfinityGridLayoutGroup");
    // The screens and their parts, each bound from the widgets below it.
    c.RegisterBound<HomePanel>("HomePanel");
    c.RegisterBound<StationPanel>("StationPanel");
    c.RegisterBound<StationItem>("StationItem");
    c.RegisterBound<InfoItem>("InfoItem");
    c.RegisterBound<RankPanel>("RankPanel");
    // Its _StationPanel is assigned by BuildMainScene, because the station panel is a separate
    // model outside this panel's own widgets.
    c.RegisterBound<SetPanel>("SetPanel");
    c.RegisterBound<TriadDropPanel>("TriadDropPanel");
    c.RegisterBound<TriadDropItem>("TriadDropItem");
    c.RegisterBound<ReveivePanel>("ReveivePanel");
    c.RegisterBound<WinPanel>("WinPanel");
    c.RegisterBound<LosePanel>("LosePanel");
    c.RegisterBound<PreparePanel>("PreparePanel");
    // Must stay bound: WireEquipPanel follows BoxDarks, _IntensifyEquip and _MergeFinish straight
    // after the build without null checks.
    c.RegisterBound<EquipFramePanel>("EquipFramePanel");
    c.RegisterBound<BoxDark>("BoxDark");
    c.RegisterBound<EquipItem>("EquipItem");
    c.RegisterBound<IntensifyEquip>("IntensifyEquip");
    c.RegisterBound<IntensifyText>("IntensifyText");
    c.RegisterBound<EnhanceFinish>("EnhanceFinish");
    c.RegisterBound<Mix_popup>("Mix_popup");
    c.RegisterBound<MergeFinish>("MergeFinish");
    c.RegisterBound<PopupText>("PopupText");
    // WireBoxPanel likewise goes through _RewardFrame, so a plain Register here would leave it
    // nothing to follow.
    c.RegisterBound<BoxPanel>("BoxPanel");
    c.RegisterBound<BoxItem_FL>("BoxItem_FL");
    c.RegisterBound<BoxItem_GK>("BoxItem_GK");
    c.RegisterBound<RewardFrame>("RewardFrame");
    c.RegisterBound<SignInPanel>("SignInPanel");
    c.RegisterBound<SignInItem>("SignInItem");
    c.RegisterBound<BlessPanel>("BlessPanel");
    c.RegisterBound<BlessItem>("BlessItem");
    c.RegisterBound<GMPanel>("GMPanel");
    c.RegisterBound<GMItem>("GMItem");
}

}  // namespace corvane
