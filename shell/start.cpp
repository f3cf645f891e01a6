/*
 * Members initialise in declaration order: settings load into game_ before program_ uses it.
 */
#include "shell/start.h"

#include "shell/settings.h"

namespace shell {

Start::Start(Ui& ui)
    : end_(LoadSettings(game_, ui) == LoadOutcome::ErrorEnd), program_(game_, ui) {}

}  // namespace shell
