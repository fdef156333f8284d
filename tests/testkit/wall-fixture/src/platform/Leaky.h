// A file that breaks the wall on purpose: the IncludeWall check must refuse it (test IncludeWallCatchesAGameInclude).
#pragma once
#include "platform/Engine.h"
#include "core/EventDispatcher.h"
