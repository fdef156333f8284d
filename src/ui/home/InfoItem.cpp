/*
 * Fills one ranking row, either from a leaderboard record (SetData) or from ready-made values
 * (SetPlayer). SetData turns the packed score into stage and boss progress and picks the highlight
 * and head picture. Rows are reused for other players, so it resets the highlight and picture on
 * each call.
 */
#include "ui/home/InfoItem.h"

#include "data/ReadJson.h"
#include "platform/GameObject.h"
#include "ui/ScreenTexts.h"

namespace corvane {

int InfoItem::BossRowCount() {
    int n = 0;
    for (const LevelHpConfig& row : ReadJson::Instance()->LevelHpConfigs) n += row.isBoss == 1 ? 1 : 0;
    return n;
}

platform::ComposedText InfoItem::ProgressText(int score, int bossRows) {
    // Without boss rows a score is the stage alone (and nothing may be divided by 0).
    if (bossRows <= 0) return {ScreenTexts::kStage, {std::to_string(score)}};
    // Quotient and remainder unpack the score: with 5 boss rows, 17 gives stage 3 and 2 of 5
    // bosses.
    return {ScreenTexts::kStageProgress,
            {std::to_string(score / bossRows), std::to_string(score % bossRows), std::to_string(bossRows)}};
}

void InfoItem::SetData(const playRankData& data, int index) {
    _playRankData = data;
    if (_mask) {
        const char* colour = index == 0 ? kFirstColor : index == 1 ? kSecondColor : index == 2 ? kThirdColor : nullptr;
        _mask->gameObject()->SetActive(colour != nullptr);
        if (colour) _mask->SetColor(ReadJson::GetColor(colour));
    }
    if (_playerName) _playerName->SetVerbatimText(data.Name);
    if (_Level) _Level->SetComposedText(ProgressText(data.Count, BossRowCount()));
    if (_icon) {
        // A reused row must not keep its last player's face: no head, or none that came, is the
        // template's own icon.
        if (!templateIconTaken_) templateIcon_ = _icon->texture();
        // The flag, not a null test, marks the icon as taken, since the template's texture may
        // itself be null. It must be read before SetTexture below replaces it for the first time.
        templateIconTaken_ = true;
        std::shared_ptr<platform::Texture> head;
        if (!data.Head.empty()) {
            const auto& sprites = AppInterface::Instance()->_playRankSprites;
            if (auto it = sprites.find(data.Pid); it != sprites.end()) head = it->second;
        }
        _icon->SetTexture(head ? head : templateIcon_);
    }
    if (_lv) _lv->SetText(std::to_string(index + 1));
}

void InfoItem::SetPlayer(const std::string& name, const platform::ComposedText& level,
                         const std::shared_ptr<platform::Texture>& texture, const std::string& lv) {
    if (_playerName) _playerName->SetVerbatimText(name);
    if (_Level) _Level->SetComposedText(level);
    // Unlike SetData, a null texture leaves the present picture in place.
    if (_icon && texture) _icon->SetTexture(texture);
    if (_lv) _lv->SetText(lv);
}

}  // namespace corvane
