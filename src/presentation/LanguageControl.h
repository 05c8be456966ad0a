#pragma once

#include "platform/runtime/Component.h"


// Only what the ticket, the wallet and the start-up call is declared so far; the language table itself comes with its feature, and until then the room holds none (the callers check).
class LanguageControl : public Component {
public:

};
