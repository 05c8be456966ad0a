/*
 * Closes the panel by deactivating its own object rather than destroying it.
 */
#include "presentation/CreditViewControl.h"

#include "platform/runtime/GameObject.h"

void CreditViewControl::ButtonAction_CloseView() { GetGameObject().SetActive(false); }
