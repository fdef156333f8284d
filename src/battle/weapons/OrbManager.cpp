// The avatar's orb weapon component; the weapons work fills its behaviour.
#include "battle/weapons/OrbManager.h"
