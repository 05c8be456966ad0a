#include <gtest/gtest.h>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"

TEST(Engine, Builds) {
  AppContext ctx;
  Engine e(ctx);
  e.LoadRoomNow(0);
  e.RunFrame(1.0 / 60);
}
