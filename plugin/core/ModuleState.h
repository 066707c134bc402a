// What the application's handlers reset and clear of the plug-in's module
// state. The owners of state (the terrain surface among them) register
// their reset, run at initialisation, and their clear, run at every drawing
// load and unload.
#pragma once

#include <functional>

namespace sorvan::plugin {

enum class ModuleEvent { Initialised, DrawingLoaded, DrawingUnloaded };

// Adds a hook; hooks run in the order added. Reset hooks run on Initialised,
// clear hooks on DrawingLoaded and DrawingUnloaded.
void addResetHook(std::function<void()> hook);
void addClearHook(std::function<void()> hook);

void runModuleHooks(ModuleEvent event);

} // namespace sorvan::plugin
