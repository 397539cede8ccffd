// Deferred jobs wait until no settle runs; a waiting job makes a running settle stop.

#include "core/devicethread.h"

#include <gtest/gtest.h>

#include "world.h"

namespace qel::test {
namespace {

TEST(DeviceThread, DeleteDuringALongSettleStopsItThenDeletes) {
  TWorld w;
  w.Ring();
  TNOR* victim = w.Gate(dkAnd);
  std::vector<TPendingJob> ran;
  w.Circuit->Worker.RunJob = [&](TPendingJob job) {
    EXPECT_FALSE(w.Ctx.fRunning);
    EXPECT_FALSE(w.Circuit->fJustClearing);
    ran.push_back(job);
    w.Circuit->DeleteElement(victim);
  };
  int calls = 0;
  // Like a real event loop, posted jobs run while the settle lets events in.
  w.Host.OnProcessEvents = [&] {
    if (++calls == 100) w.Circuit->Worker.Submit(pjDelete);
    w.Host.RunPostedJobs();
  };
  const int n = Recalculate(*w.Circuit);
  w.Host.OnProcessEvents = nullptr;
  EXPECT_LT(n, 100);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(w.Host.Messages.empty());
  w.Host.RunPostedJobs();
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0], pjDelete);
  EXPECT_EQ(w.Circuit->Count(), 2);
  EXPECT_TRUE(w.Circuit->Worker.Suspended());
  EXPECT_FALSE(w.Circuit->fJustClearing);
}

TEST(DeviceThread, JobWaitsForARedrawAndABusyElement) {
  TWorld w;
  int ran = 0;
  w.Circuit->Worker.RunJob = [&](TPendingJob) { ++ran; };
  w.Circuit->DrawDepth = 1;
  w.Circuit->Worker.Submit(pjClear);
  w.Host.RunPostedJobs(5);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(w.Circuit->fJustClearing);  // a settle asked for now is refused
  EXPECT_EQ(Settle(*w.Circuit, true), 0);
  w.Circuit->DrawDepth = 0;
  w.Host.RunPostedJobs();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(w.Circuit->fJustClearing);
}

TEST(DeviceThread, StepsPostedBeforeTheCircuitWentAwayDoNothing) {
  auto w = std::make_unique<TWorld>();
  w->Circuit->DrawDepth = 1;
  w->Circuit->Worker.Submit(pjClear);
  w->Host.RunPostedJobs(1);  // the step could not run and posted itself again
  w->Circuit.reset();
  EXPECT_EQ(w->Host.RunPostedJobs(), 1);  // the stale step ran and did nothing
}

}  // namespace
}  // namespace qel::test
