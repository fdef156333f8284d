// One row of the ranking list: rank number, head picture, name and progress ("第3关 2/5"); the first
// three rows are highlighted in gold, blue and bronze.
#pragma once
#include <memory>
#include <string>

#include "online/AppInterface.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/LayoutBinding.h"
#include "platform/ui/StringTable.h"

namespace corvane {

class InfoItem : public platform::Component {
public:
    static constexpr const char* kFirstColor = "#FFD14DA2";
    static constexpr const char* kSecondColor = "#80ABFF46";
    static constexpr const char* kThirdColor = "#FFAC8132";

    platform::Ref<platform::Image> _mask;  // behind a top-three row
    platform::Ref<platform::Text> _playerName, _Level, _lv;
    platform::Ref<platform::RawImage> _icon;
    playRankData _playRankData;
    bool isPlayer = false;  // not read

    // Fills the row for rank position `index` (0 = first).
    void SetData(const playRankData& data, int index);
    // Fills the row from plain values (the player's own row).
    void SetPlayer(const std::string& name, const platform::ComposedText& level,
                   const std::shared_ptr<platform::Texture>& texture, const std::string& lv);

    // Boss rows of the level HP table: a score is stage x B + bosses killed.
    static int BossRowCount();
    // "第" level "关 " bosses "/" B for a progress score.
    static platform::ComposedText ProgressText(int score, int bossRows);

private:
    std::shared_ptr<platform::Texture> templateIcon_;  // the icon the row was made with
    bool templateIconTaken_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<InfoItem> {
    static constexpr const char* kClass = "InfoItem";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(InfoItem, _mask),
        CORVANE_BIND(InfoItem, _lv),
        CORVANE_BIND(InfoItem, _icon),
        CORVANE_BIND(InfoItem, _playerName),
        CORVANE_BIND(InfoItem, _Level)};
};

}  // namespace corvane
