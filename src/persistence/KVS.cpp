#include "persistence/KVS.h"

#include "platform/runtime/AppContext.h"

namespace {
// The two lists, kept in the run's context so that a relaunch starts without them.
struct SnapshotLists {
  std::vector<KVS> kvList;
  std::vector<KVS> kvRefList;
};
}  // namespace

std::vector<KVS>& KVS::KVList(AppContext& ctx) { return ctx.Get<SnapshotLists>().kvList; }
std::vector<KVS>& KVS::KVRefList(AppContext& ctx) { return ctx.Get<SnapshotLists>().kvRefList; }
