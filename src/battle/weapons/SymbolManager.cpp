// The avatar's spirit-symbol weapon component; the weapons work fills its behaviour.
#include "battle/weapons/SymbolManager.h"
