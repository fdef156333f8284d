/*
 * Reads the setting afresh on each call and compares it in lower case, so "TRUE" counts as on and
 * unlisted text as off.
 */
#include "core/DevControls.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/Application.h"

namespace corvane {

bool DevControls::Enabled() {
    std::string v = platform::Application::Get().Setting(kSetting);
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return v == "1" || v == "true" || v == "on" || v == "yes";
}

}  // namespace corvane
