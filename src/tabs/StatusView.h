#pragma once

#include "platform/runtime/Component.h"

// The stats panel: the player's Luk, Int, Will, Mood and Pop, with a note on each while it is
// pressed. Not built yet: it has no members, the room holds none, and nothing calls it.
class StatusView : public Component {
public:

};
