// The avatar's lightning weapon component; the weapons work fills its behaviour.
#include "battle/weapons/LightningManager.h"
