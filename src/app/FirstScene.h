// The first scene of every run: the loading screen, the data hub, the file log, then the login scene.
#pragma once

namespace corvane { void LoadFirstScene(); }
