// The game's components that screen layouts put on widgets by name, and which of them have their
// fields bound from the layout.
#pragma once

namespace corvane::platform {
class LayoutComponents;
}

namespace corvane {

// Registers them with the running engine's layout library (once; later calls do nothing).
void RegisterScreenComponents();
void RegisterScreenComponents(platform::LayoutComponents& components);

}  // namespace corvane
