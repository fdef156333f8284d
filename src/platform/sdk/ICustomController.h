// What the game lets the ad SDK use on the device, asked once per initialisation.
#pragma once
#include <memory>
#include <optional>
#include <string>

namespace corvane::platform {

// A position the game may hand to the SDK.
struct TapAdLocation {
    double latitude = 0, longitude = 0, accuracy = 0;
};

// A record the game may fill with its own customer data; empty by default.
struct TapAdCustomer {};

class ICustomController {
public:
    virtual ~ICustomController() = default;
    virtual bool CanUseLocation() const = 0;
    virtual std::optional<TapAdLocation> GetTapAdLocation() const = 0;
    virtual bool CanUsePhoneState() const = 0;
    virtual std::string GetDevImei() const = 0;
    virtual bool CanUseWifiState() const = 0;
    virtual bool CanUseWriteExternal() const = 0;
    virtual std::string GetDevOaid() const = 0;
    virtual bool Alist() const = 0;
    virtual bool CanUseAndroidId() const = 0;
    virtual std::shared_ptr<TapAdCustomer> ProvideCustomer() const = 0;
};

}  // namespace corvane::platform
