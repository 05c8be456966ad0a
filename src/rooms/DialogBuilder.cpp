#include "rooms/DialogBuilder.h"

void DialogBuilder::Build(UiBuilder& /*ui*/, GameObject& /*canvas*/, GameManager& /*gm*/, LanguageControl* /*language*/,
                          SoundControl& /*sound*/) {}
