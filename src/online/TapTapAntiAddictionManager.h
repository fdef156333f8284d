// The real-name / play-time service of the sign-in platform, as the login scene uses it: one
// initialisation with a finish callback (true only for the go-ahead code 500), the quick check for
// the signed-in user, and the exit at quit.
#pragma once
#include <functional>
#include <string>

#include "core/Singleton.h"

namespace corvane {

class TapTapAntiAddictionManager : public Singleton<TapTapAntiAddictionManager> {
public:
    // Builds the configuration (game ID = the sign-in client ID, sign-in through the platform, no
    // account switching) and initialises the SDK; each result logs "code: {0} error Message: {1}"
    // and then calls onFinish(code == 500).
    void Init(std::function<void(bool)> onFinish);
    void QuickIdentifer(const std::string& userIdentifier);
    void Exit();

private:
    friend class Singleton<TapTapAntiAddictionManager>;
    TapTapAntiAddictionManager() = default;
};

}  // namespace corvane
