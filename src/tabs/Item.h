#pragma once

#include "platform/runtime/Component.h"

// One placed item: a piece of furniture or decoration that appears in the room once the player
// owns it. Not built yet: the room places none, so the game manager's item list is empty and
// the reset that hides every item finds nothing to hide.
class Item : public Component {
public:

};
