#include "rooms/TabPanelBuilder.h"

void TabPanelBuilder::Build(UiBuilder& /*ui*/, GameObject& /*canvas*/, GameManager& /*gm*/, LanguageControl* /*language*/,
                            SoundControl& /*sound*/) {}
