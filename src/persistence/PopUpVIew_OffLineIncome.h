#pragma once

#include "platform/runtime/Component.h"

// The pop-up that offers the money earned while the game was closed, doubled for watching an
// ad. Not built yet: it has no members, the room holds none, and the game manager's reference
// to it stays empty.
class PopUpVIew_OffLineIncome : public Component {
public:

};
