/*
 * Runs a TimeManager and a CurlNetwork against a LoopbackTimeServer over real http on the local
 * machine. FetchFrom builds a small engine around both, starts the GetTime routine and runs frames
 * until the manager's date string changes, then copies the result into a FetchRun. Tests of the
 * date text and of frame timing go through it; tests of the reply itself call CurlNetwork::Fetch
 * directly and read its ok, body and error. The shutdown test uses Get with no engine at all. Each
 * test starts its own server, so the requests it has recorded belong to that test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "persistence/TimeManager.h"
#include "platform/net/CurlNetwork.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/time/SimulatedClock.h"
#include "support/LoopbackTimeServer.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// The game's own request settings with plain http allowed, which only code can do: the
// loopback server has no certificate.
CurlNetwork::Options LoopbackOptions(long totalTimeoutMs = 3000) {
  // Fields not set here keep their defaults, maxBodyBytes among them, which is why the
  // oversized-reply test can compare against a plain Options{}.
  CurlNetwork::Options o;
  o.protocols = "http";
  o.connectTimeoutMs = 1000;
  o.totalTimeoutMs = totalTimeoutMs;
  return o;
}

// A room holding only the time manager, asking `url`, on a real network; frames run until the
// fetch ends (or a generous real-time limit passes, so a broken request fails the test rather
// than hanging it).
struct FetchRun {
  // Both strings read "-1" when the request fails or the reply is refused, and "unset" if the
  // real-time limit passed first.
  std::string localDate;
  std::string localTime;
  std::string raw;
  bool ended = false;
  // Real time spent inside RunFrame, in milliseconds, for the slowest frame. It would show a frame
  // that waited on the network.
  double longestFrameMs = 0.0;
  long long frames = 0;
};

// Blocks the calling test until the fetch ends. The clock and network are locals handed over as
// bare pointers, so they are declared before the engine and outlive it.
FetchRun FetchFrom(const std::string& url, CurlNetwork::Options options, const std::string& zone = "UTC") {
  AppContext ctx;
  SimulatedClock clock;
  clock.SetTimeZone(zone);
  CurlNetwork net(std::move(options));
  ctx.SetClock(&clock);
  ctx.SetNetwork(&net);
  Engine engine(ctx);
  engine.AddHook(&net);
  TimeManager* tm = nullptr;
  engine.Rooms().Register(0, "R", [&](Room& room) {
    tm = &room.CreateObject("TimeManager").AddComponent<TimeManager>();
    tm->url = url;
    // "unset" is neither a date nor the "-1" of a failure, so any change away from it means the
    // routine has finished, whichever way it went.
    tm->localDate = tm->localTime = "unset";
  });
  engine.LoadRoomNow(0);
  engine.RunFrame(1.0 / 60);
  EXPECT_TRUE(tm->StartRoutine("GetTime", tm->GetTime()));
  FetchRun run;
  // The limit is real time, while the 1/60 passed to RunFrame is just the step the game is told.
  // The loop doesn't sleep to match them, so many frames may run in a short real time.
  const auto limit = SteadyClock::now() + std::chrono::seconds(20);
  while (tm->localDate == "unset" && SteadyClock::now() < limit) {
    const auto before = SteadyClock::now();
    engine.RunFrame(1.0 / 60);
    const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - before).count();
    if (ms > run.longestFrameMs) run.longestFrameMs = ms;
    ++run.frames;
    std::this_thread::yield();
  }
  run.ended = tm->localDate != "unset";
  // Copied out before UnloadRoom, because tm points to a component that belongs to the room.
  run.localDate = tm->localDate;
  run.localTime = tm->localTime;
  run.raw = tm->serverTimeString;
  engine.UnloadRoom();
  engine.RemoveHook(&net);
  return run;
}

// The name becomes the end of the test's name, so it may hold just letters, digits and
// underscores. The date and time are what the manager should show in the given zone, or "-1" for
// both when the reply is refused.
struct ReplyCase {
  const char* name;
  std::string body;
  const char* zone;
  const char* date;
  const char* time;
};

class ServerTimeOverHttp : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ServerTimeOverHttp, ReadsTheReplyInTheDeviceZone) {
  const ReplyCase& c = GetParam();
  LoopbackTimeServer server(LoopbackTimeServer::Mode::Text, c.body);
  ASSERT_TRUE(server.Running());
  const FetchRun run = FetchFrom(server.Url(), LoopbackOptions(), c.zone);
  ASSERT_TRUE(run.ended);
  // The raw text is kept even when it can't be read as a date, so this holds for the refused cases
  // too.
  EXPECT_EQ(run.raw, c.body);
  EXPECT_EQ(run.localDate, c.date);
  EXPECT_EQ(run.localTime, c.time);
  // Comparing the whole list also proves that one fetch sends one request, with no retry after a
  // bad reply.
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"GET /ServerTime_AOS.php HTTP/1.1"});
}

// Text without an offset counts as UTC: 10:00 is 19:00 in Seoul (+9), and noon in New York is
// 08:00 in July (-4) but 07:00 in January (-5). 20:30 at +09:00 is 11:30 UTC. The length cases sit
// on both sides of the accepted 10 to 50 characters: the date and time take 19, so 31 spaces make
// 50 and are read, while 32 make 51 and are refused.
INSTANTIATE_TEST_SUITE_P(
    Replies, ServerTimeOverHttp,
    ::testing::Values(
        ReplyCase{"utc_text_in_seoul", "2026-12-23 10:00:00", "Asia/Seoul", "12/23/2026", "19:00:00"},
        ReplyCase{"offset_crosses_midnight", "2026-12-23T20:30:00+09:00", "UTC", "12/23/2026", "11:30:00"},
        ReplyCase{"late_utc_is_tomorrow_in_seoul", "2026-12-23T16:00:00Z", "Asia/Seoul", "12/24/2026", "01:00:00"},
        ReplyCase{"summer_time_in_new_york", "2026-07-01 12:00:00", "America/New_York", "07/01/2026", "08:00:00"},
        ReplyCase{"winter_time_in_new_york", "2026-01-01 12:00:00", "America/New_York", "01/01/2026", "07:00:00"},
        ReplyCase{"nine_characters", "2026-12-2", "UTC", "-1", "-1"},
        ReplyCase{"ten_characters", "2026-12-23", "UTC", "12/23/2026", "00:00:00"},
        ReplyCase{"fifty_characters", std::string(31, ' ') + "2026-12-23 10:00:00", "UTC", "12/23/2026", "10:00:00"},
        ReplyCase{"fifty_one_characters", std::string(32, ' ') + "2026-12-23 10:00:00", "UTC", "-1", "-1"},
        ReplyCase{"not_a_date", "the server is down for maintenance", "UTC", "-1", "-1"}),
    [](const ::testing::TestParamInfo<ReplyCase>& i) { return std::string(i.param.name); });

// A server that never answers is given up at the total time-out, and the frames never wait
// for it meanwhile.
TEST(ServerTimeOverHttpHang, TimesOutWhileFramesKeepRunning) {
  LoopbackTimeServer server(LoopbackTimeServer::Mode::Hang);
  ASSERT_TRUE(server.Running());
  const auto start = SteadyClock::now();
  // 300 ms replaces the helper's usual 3000, so the time-out comes long before FetchFrom's own 20
  // s limit.
  const FetchRun run = FetchFrom(server.Url(), LoopbackOptions(300));
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  ASSERT_TRUE(run.ended) << "the request never ended";
  EXPECT_EQ(run.localDate, "-1");
  EXPECT_EQ(run.localTime, "-1");
  EXPECT_LT(seconds, 5.0);
  EXPECT_GT(run.frames, 10) << "frames stopped while the server hung";
  // A frame that waited out the request would take about 300 ms, so this bound catches it while
  // leaving room for a slow machine.
  EXPECT_LT(run.longestFrameMs, 100.0);
}

// A reply far beyond the cap is cut there and refused; the game never holds the rest.
TEST(ServerTimeOverHttpHuge, IsCutAtTheCapAndRefused) {
  LoopbackTimeServer server(LoopbackTimeServer::Mode::Huge);
  ASSERT_TRUE(server.Running());
  // Fetched directly first, since the manager's strings don't show the ok flag or the error text.
  const HttpReply reply = CurlNetwork::Fetch(server.Url(), LoopbackOptions(), nullptr);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.body.size(), CurlNetwork::Options{}.maxBodyBytes);
  EXPECT_NE(reply.error.find("larger than 4096 bytes"), std::string::npos) << reply.error;
  const FetchRun run = FetchFrom(server.Url(), LoopbackOptions());
  ASSERT_TRUE(run.ended);
  // The cut body still reaches the manager as its raw text, but no date is taken from it.
  EXPECT_EQ(run.raw.size(), CurlNetwork::Options{}.maxBodyBytes);
  EXPECT_EQ(run.localDate, "-1");
}

// The game's own settings speak https only: a plain-http address is refused before anything
// is sent, and no redirect is followed either.
TEST(CurlNetworkDefaults, RefusePlainHttp) {
  // The server has a good reply ready, so a failure here comes from the default settings and not
  // from the answer.
  LoopbackTimeServer server(LoopbackTimeServer::Mode::Text, "2026-12-23 10:00:00");
  ASSERT_TRUE(server.Running());
  const HttpReply reply = CurlNetwork::Fetch(server.Url(), CurlNetwork::Options{}, nullptr);
  EXPECT_FALSE(reply.ok);
  EXPECT_TRUE(reply.body.empty());
  EXPECT_TRUE(server.Requests().empty());
}

// An empty host gives an empty address rather than one with the host left out, and fetching that
// fails like any other bad request.
TEST(CurlNetworkDefaults, NoHostIsAFailedRequest) {
  EXPECT_EQ(TimeManager::UrlForHost(""), "");
  EXPECT_EQ(TimeManager::UrlForHost("time.example.com"), "https://time.example.com/ServerTime_AOS.php");
  const HttpReply reply = CurlNetwork::Fetch("", CurlNetwork::Options{}, nullptr);
  EXPECT_FALSE(reply.ok);
  EXPECT_TRUE(reply.body.empty());
}

// Closing the game while a request hangs does not wait for the request's long time-out.
TEST(CurlNetworkShutdown, StopsAHangingRequestPromptly) {
  LoopbackTimeServer server(LoopbackTimeServer::Mode::Hang);
  ASSERT_TRUE(server.Running());
  // Declared before net, so the flag the callback refers to outlives the network that holds the
  // callback.
  bool answered = false;
  // A 60 s time-out is far beyond the 3 s allowed below, so a quick shutdown can't be the request
  // simply timing out.
  auto net = std::make_unique<CurlNetwork>(LoopbackOptions(60000));
  net->Get(server.Url(), [&answered](const HttpReply&) { answered = true; });
  // Waits until the server has seen the request; otherwise the network could be destroyed before
  // anything was in flight and the test would prove nothing.
  const auto limit = SteadyClock::now() + std::chrono::seconds(10);
  while (server.Requests().empty() && SteadyClock::now() < limit) std::this_thread::yield();
  ASSERT_EQ(server.Requests().size(), 1u);
  const auto start = SteadyClock::now();
  net.reset();
  EXPECT_LT(std::chrono::duration<double>(SteadyClock::now() - start).count(), 3.0);
  EXPECT_FALSE(answered) << "an answer ran after the network was gone";
}

}  // namespace
