// Text bindings that follow the profile: each fills its text when it starts and again on its event.
//
//   AttTxtUpdate   EVENT_ATT_ADD   "攻击力：" + Att
//   HpTxtUpdate    EVENT_HP_ADD    "血量：" + HpInGame
//   CoinTxtUpdate  EVENT_COIN_ADD  CoinNum alone
//   LvTxtUpdate    EVENT_LV_ADD    LV + "级"
// Put one on an object with a Text; it listens from Start until it is destroyed.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"

namespace corvane {

class TxtUpdate : public platform::Component {
public:
    platform::Ref<platform::Text> txt;  // the text of the same object, found at start

    virtual void AddListener() {}
    virtual void UpdateText() {}
    virtual void RemoveListener() {}

    void Start() override;
    void OnDestroy() override;

protected:
    void Show(const platform::ComposedText& s);
};

class AttTxtUpdate : public TxtUpdate {
public:
    void AddListener() override;
    void UpdateText() override;
    void RemoveListener() override;
};

class HpTxtUpdate : public TxtUpdate {
public:
    void AddListener() override;
    void UpdateText() override;
    void RemoveListener() override;
};

class CoinTxtUpdate : public TxtUpdate {
public:
    void AddListener() override;
    void UpdateText() override;
    void RemoveListener() override;
};

class LvTxtUpdate : public TxtUpdate {
public:
    void AddListener() override;
    void UpdateText() override;
    void RemoveListener() override;
};

}  // namespace corvane
