/*
 * Passes the engine's settled signal to SaveManager once a context is set.
 */
#include "core/SettledFlush.h"

#include "core/SaveManager.h"

void SettledFlush::OnSettled() {
  if (context) SaveManager::SaveRequested(*context);
}
