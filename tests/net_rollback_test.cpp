// The rollback's halves and predictions, the key roles of a network game and the reduction of both
// keyboard sets.
#include <gtest/gtest.h>

#include "net/Controls.h"
#include "net/Rollback.h"
#include "shell/PlayerKeys.h"

namespace {

// The other fields keep their defaults, so two halves made here can differ in their controls
// alone.
TStep Half(uint8_t controls) {
  TStep step;
  step.Controls = controls;
  return step;
}

// Walks through one game with a delay of 1. Produce makes our half for a later step, Next hands
// out the step to run with both halves, Accept takes the other side's true half, and Rewind goes
// back to the earliest wrong guess. Each expectation builds on the calls before it, so their order
// matters.
TEST(NetRollback, TheOtherSideIsPredictedFromItsLastHalfAndAWrongGuessIsRunAgain) {
  TRollback steps(1);
  // Step 0 is empty on both sides and certain.
  steps.Produce(Half(ControlFire));
  TRollback::TNext first = steps.Next();
  EXPECT_TRUE(first.Confirmed);
  // With a delay of 1 the fire just produced belongs to step 1, so step 0 still has empty
  // controls.
  EXPECT_EQ(first.Local.Controls, 0);
  // Step 1 runs on our fire and a guess of the other side: what it held last.
  ASSERT_TRUE(steps.Accept(1, Half(ControlLeft)));
  steps.Produce(Half(0));
  EXPECT_EQ(steps.Next().Local.Controls, ControlFire);
  // Nothing is accepted after step 1 while steps 2, 3 and 4 run, so each of them repeats the Left
  // of that half.
  for (uint32_t step = 2; step < 5; ++step) {
    ASSERT_TRUE(steps.CanRun());
    steps.Produce(Half(0));
    const TRollback::TNext next = steps.Next();
    EXPECT_FALSE(next.Confirmed);
    EXPECT_EQ(next.Remote.Controls, ControlLeft) << "step " << step;
  }
  ASSERT_TRUE(steps.Accept(2, Half(ControlLeft)));
  EXPECT_FALSE(steps.FirstWrong) << "the guess held";
  // Steps 3 and 4 were both guessed as Left and both are wrong. FirstWrong must stay at 3 when the
  // half of step 4 comes in, or step 3 would keep its wrong result.
  ASSERT_TRUE(steps.Accept(3, Half(ControlRight)));
  ASSERT_TRUE(steps.Accept(4, Half(ControlUp)));
  ASSERT_EQ(steps.FirstWrong, 3u) << "the earliest wrong guess";
  EXPECT_FALSE(steps.CanRun()) << "not before the correction";
  // Steps 3 and 4 have already run, so two steps are taken back. The two Next calls that follow
  // need no Produce, because our own halves of those steps were made in the first run.
  EXPECT_EQ(steps.Rewind(), 2u);
  EXPECT_EQ(steps.Next().Remote.Controls, ControlRight);
  const TRollback::TNext again = steps.Next();
  EXPECT_TRUE(again.Confirmed);
  EXPECT_EQ(again.Remote.Controls, ControlUp);
  EXPECT_TRUE(steps.CanRun());
}

TEST(NetRollback, AGuessMustMatchWhatTheGameMakesOfTheTrueHalf) {
  TStep frame;
  frame.Frame = true;
  // Ten milliseconds before midnight, so the next step crosses it: DayMs - 10 + StepTimeMs, less a
  // whole day, is StepTimeMs - 10.
  frame.TimeOfDayMs = DayMs - 10;
  frame.Fps = 60;
  TRollback steps(0);
  ASSERT_TRUE(steps.Accept(0, frame));
  steps.Produce(Half(0));
  steps.Next();
  // The host's clock runs on by steps, across midnight; its measured rate is only shown.
  steps.Produce(Half(0));
  const TStep guess = steps.Next().Remote;
  EXPECT_TRUE(guess.Frame);
  EXPECT_EQ(guess.TimeOfDayMs, StepTimeMs - 10);
  TStep same = guess;
  // If the rate counted, each change in the host's measurement would force steps to be run again
  // for nothing.
  same.Fps = 30;
  EXPECT_TRUE(PredictionHeld(guess, same));
  // Each copy departs from the guess in one field, so a comparison that leaves a field out fails
  // on the copy named for it.
  TStep pause = guess, keys = guess, later = guess, tried = guess;
  pause.Frame = false;
  keys.Events.push_back({});
  later.TimeOfDayMs += 1;
  tried.TriedHostOnly = true;
  for (const TStep& truth : {pause, keys, later, tried}) EXPECT_FALSE(PredictionHeld(guess, truth));
}

TEST(NetRollback, NoMoreThanTheWindowRunsOnGuessesAndOnlyAnHonestNextHalfIsAccepted) {
  TRollback steps(2);
  // A delay of 2 makes steps 0 and 1 certain, so the loop runs those two and then a full window of
  // guesses. All halves are empty, so no guess is wrong and the window alone can stop the run.
  for (uint32_t step = 0; step < 2 + TRollback::Window; ++step) {
    ASSERT_TRUE(steps.CanRun()) << "step " << step;
    steps.Produce(Half(0));
    steps.Next();
  }
  EXPECT_FALSE(steps.CanRun()) << "the side ahead waits";
  // Step 2 is the only half that fits next.
  EXPECT_FALSE(steps.Accept(1, Half(0))) << "a replay of a step everyone has";
  EXPECT_FALSE(steps.Accept(3, Half(0))) << "a skip";
  ASSERT_TRUE(steps.Accept(2, Half(0)));
  // One true half moves the window on by one step.
  EXPECT_TRUE(steps.CanRun());
  EXPECT_FALSE(steps.Accept(2, Half(0))) << "the same half twice";
  // We made our halves up to step 11: the peer runs at most a window past them and makes its
  // halves two steps ahead of running them.
  for (uint32_t step = 3; step <= steps.Produced + TRollback::Window + 2; ++step) ASSERT_TRUE(steps.Accept(step, Half(0)));
  EXPECT_FALSE(steps.Accept(steps.Received, Half(0))) << "a flood";
}

TEST(NetRollback, EachSidesLeadComparedWithTheOthers) {
  TRollback steps(1);
  // Runs steps 0 to 4 while only the empty step 0 is known from the other side.
  for (int step = 0; step < 5; ++step) {
    steps.Produce(Half(0));
    steps.Next();
  }
  EXPECT_EQ(steps.LocalLead(), 5) << "five steps run on the first half of the other side";
  ASSERT_TRUE(steps.Accept(1, Half(0)));
  steps.HeardLead(1, 4);
  EXPECT_EQ(steps.LocalLead(), 4);
  // 1 - 4 = -3: a negative lead means the other side is behind.
  EXPECT_EQ(steps.RemoteLead, -3) << "it made its half of step 1 having four of ours";
}

TEST(NetControls, KeysHaveTheirRoles) {
  const struct {
    uint16_t Key;
    // The shift state matters for Return: with Alt it is a display key, alone it belongs to the
    // host.
    TShiftState Shift;
    TKeyRole Role;
  } cases[] = {
      {vk::F2, 0, TKeyRole::Display},   {vk::F4, 0, TKeyRole::Display},
      {vk::F5, 0, TKeyRole::Display},   {vk::F12, 0, TKeyRole::Display},
      {vk::F8, 0, TKeyRole::Display},   {vk::F11, 0, TKeyRole::Display},
      {vk::Return, ssAlt, TKeyRole::Display}, {vk::Return, 0, TKeyRole::HostOnly},
      {vk::Escape, 0, TKeyRole::HostOnly},  {vk::F1, 0, TKeyRole::HostOnly},
      {vk::F3, 0, TKeyRole::HostOnly},  {vk::Insert, 0, TKeyRole::HostOnly},
      {vk::Left, 0, TKeyRole::Shared},      {'W', 0, TKeyRole::Shared},
      {vk::Back, 0, TKeyRole::Shared},      {'X', 0, TKeyRole::Shared},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyRole(c.Key, c.Shift), c.Role) << "key " << c.Key;
}

TEST(NetControls, EitherKeyboardSetGivesTheSameControlsWhichTheHeldKeysGiveBack) {
  const struct {
    std::vector<uint16_t> Keys;
    uint8_t Controls;
  } cases[] = {
      {{vk::Up, vk::Space}, ControlUp | ControlFire},
      {{'W', 'Q'}, ControlUp | ControlFire},
      {{'K', 'Z'}, ControlUp | ControlFire},
      {{vk::Numpad0 + 2, 'A', 'D'}, ControlDown | ControlLeft | ControlRight},
      {{'S', vk::Return}, ControlDown | ControlConfirm},
      {{'X'}, ControlConfirm},
      {{'E', vk::F2}, 0},
  };
  for (const auto& c : cases) {
    // Made afresh for each case, since keys left over would add controls and Active is cleared
    // below.
    THeldKeys keys;
    for (uint16_t key : c.Keys) keys.Down.set(key);
    EXPECT_EQ(ReduceControls(keys, PlayerOneKeys, DefaultBindings), c.Controls);
    keys.Active = false;
    EXPECT_EQ(ReduceControls(keys, PlayerOneKeys, DefaultBindings), 0) << "a window in the background steers nothing";
    THeldKeys back;
    // The keys given back may differ from those pressed, so the controls they reduce to are
    // compared, not the keys.
    back.Down = HeldForControls(c.Controls, PlayerOneKeys);
    EXPECT_EQ(ReduceControls(back, PlayerOneKeys, DefaultBindings), c.Controls);
  }
}

TEST(NetControls, ShipControlsFollowTheControls) {
  const TShipControls held = ShipControls(ControlUp | ControlRight | ControlFire | ControlConfirm);
  TShipControls expected;
  // ControlUp and its like are masks to be combined, while a TShipControl is a bit's position in
  // the set, hence the cast to an index.
  for (TShipControl control : {TShipControl::Accelerate, TShipControl::TurnRight, TShipControl::Fire})
    expected.set(static_cast<std::size_t>(control));
  EXPECT_EQ(held, expected) << "confirm is no ship control";
}

TEST(NetControls, ThisMachinesPadsGiveControlsUntilUnplugged) {
  TLocalPads pads;
  auto send = [&pads](TPadEvent::TKind kind, int32_t device, uint8_t control, int16_t value) {
    pads.Follow({kind, device, control, value, "Pad"});
  };
  send(TPadEvent::Button, 5, pad::DpadLeft, 1);  // before it is connected: not a pad of ours
  EXPECT_EQ(pads.Controls(), 0);
  send(TPadEvent::Connected, 5, 0, 0);
  send(TPadEvent::Button, 5, pad::DpadLeft, 1);
  send(TPadEvent::Connected, 9, 0, 0);
  send(TPadEvent::Axis, 9, pad::RightTrigger, 20000);
  send(TPadEvent::Axis, 9, pad::LeftY, 8000);      // inside the dead zone
  send(TPadEvent::Button, 9, 200, 1);              // no such button
  send(TPadEvent::Axis, 9, 200, -32768);           // no such axis
  // The controls of both pads are joined: Left from pad 5, Up from the trigger of pad 9. The
  // unknown numbers must add nothing, even at the axis's extreme value.
  EXPECT_EQ(pads.Controls(), ControlLeft | ControlUp);
  send(TPadEvent::Button, 9, pad::A, 1);
  EXPECT_EQ(pads.Controls(), ControlLeft | ControlUp | ControlFire);
  // No release is sent for the trigger or the A button, so unplugging itself must drop what pad 9
  // held and leave pad 5 alone.
  send(TPadEvent::Disconnected, 9, 0, 0);
  EXPECT_EQ(pads.Controls(), ControlLeft);
  send(TPadEvent::Button, 5, pad::DpadLeft, 0);
  EXPECT_EQ(pads.Controls(), 0);
}

}  // namespace
