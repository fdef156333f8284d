// The avatar's fire weapon component; the weapons work fills its behaviour.
#include "battle/weapons/FireManager.h"
