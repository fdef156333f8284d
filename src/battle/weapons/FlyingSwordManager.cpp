// The avatar's sword weapon component; the weapons work fills its behaviour.
#include "battle/weapons/FlyingSwordManager.h"
