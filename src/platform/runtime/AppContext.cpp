/*
 * Defines the context's constructor and destructor, both with default behaviour.
 */
#include "platform/runtime/AppContext.h"

AppContext::AppContext() = default;
AppContext::~AppContext() = default;
