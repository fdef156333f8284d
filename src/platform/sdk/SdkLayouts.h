// The layouts of the SDK stand-ins' own screens (assets/layouts/sdk/): their keys, and what a layout
// library needs before it reads them (the stand-ins' bound components; the keys, so the validator
// reports a missing file). The stand-ins register them on first use; the validator does it up front.
#pragma once

namespace corvane::platform {

class LayoutLibrary;

class SdkLayouts {
public:
    static void Register(LayoutLibrary& library);
};

}  // namespace corvane::platform
