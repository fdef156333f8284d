// Pairs PlayerData::BeginChange / EndChange for one player action, however the action ends.
//
//   { ProfileChange change;  profile.SetCoinNum(c);  profile.SetExp(e);  profile.AddBox_GK(7); }  // one save
#pragma once
#include "profile/PlayerData.h"

namespace corvane {

class ProfileChange {
public:
    ProfileChange() : profile_(PlayerData::Instance()) { profile_->BeginChange(); }
    ~ProfileChange() {
        if (profile_) profile_->EndChange();
    }
    ProfileChange(const ProfileChange&) = delete;
    ProfileChange& operator=(const ProfileChange&) = delete;

private:
    platform::Ref<PlayerData> profile_;  // a profile gone meanwhile has nothing left to save
};

}  // namespace corvane
