// A buff pickup on the track: a glowing circle in its quality's colour with the buff's icon and name.
// Monsters drop single ones; the spawner places pairs, and taking one of a pair makes the other inert.
//
// The trigger collider sits on the object that carries this component.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/EventArgs.h"
#include "data/TableRecords.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace corvane {

namespace platform {
class Texture;
class Collider;
}  // namespace platform

class MagicArray final : public platform::Component {
public:
    BuffTable _buffTable;
    std::vector<platform::Ref<platform::GameObject>> tx;  // one visual per quality (q - 1)
    std::string _eitherId;
    bool canBeTrigger = false;
    bool _isEitherDropCreated = false;
    platform::Ref<platform::Image> bg;
    platform::Ref<platform::Text> buffName;
    int particalindex = 2;  // the child of the active visual whose mesh shows the icon

    void SetData(const BuffTable& data, const std::string& eitherid, bool isEitherDropCreated);
    // Shows visual `index` (others hidden) with `texture` on its icon child. An index outside the list
    // is logged and the nearest visual is shown.
    void SetTx(int index, std::shared_ptr<platform::Texture> texture);
    void EventEitherBeTrigger(Corvane::EventArgs& e);

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(platform::Collider* other) override;

private:
    bool listening_ = false;
};

}  // namespace corvane
