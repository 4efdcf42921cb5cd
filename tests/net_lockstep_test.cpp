// The lockstep's queues, the key roles of a network game and the reduction of both keyboard sets.
#include <gtest/gtest.h>

#include "net/Controls.h"
#include "net/Lockstep.h"
#include "shell/PlayerKeys.h"

namespace {

TStep Half(uint8_t controls) {
  TStep step;
  step.Controls = controls;
  return step;
}

TEST(NetLockstep, TheFirstDelayStepsAreEmptyAndTheGuestStaysWithinTheDelay) {
  TLockstep lockstep(3, false);
  // Three empty steps run before anyone has said anything.
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(lockstep.Ready());
    const auto [local, remote] = lockstep.Next();
    EXPECT_EQ(local.Controls, 0);
    EXPECT_EQ(remote.Controls, 0);
  }
  EXPECT_FALSE(lockstep.Ready());
  // Halves for steps 3, 4, 5 may be made; the fourth waits until step 3 has run.
  for (uint32_t step = 3; step < 6; ++step) {
    ASSERT_TRUE(lockstep.CanProduce());
    EXPECT_EQ(lockstep.Produce(Half(ControlFire)), step);
  }
  EXPECT_FALSE(lockstep.CanProduce());
  EXPECT_FALSE(lockstep.Ready());  // the remote half is missing
  ASSERT_TRUE(lockstep.Accept(3, Half(ControlLeft)));
  const auto [local, remote] = lockstep.Next();
  EXPECT_EQ(local.Controls, ControlFire);
  EXPECT_EQ(remote.Controls, ControlLeft);
  EXPECT_TRUE(lockstep.CanProduce());
}

TEST(NetLockstep, TheHostRunsOneStepATickWithTheHalfItMadeDelayTicksBefore) {
  TLockstep host(3, true);
  EXPECT_FALSE(host.Ready()) << "nothing runs before the first tick";
  for (uint32_t tick = 0; tick < 3; ++tick) {
    ASSERT_TRUE(host.CanProduce());
    EXPECT_EQ(host.Produce(Half(tick == 0 ? ControlFire : 0)), 3 + tick);
    ASSERT_TRUE(host.Ready());
    EXPECT_EQ(host.Next().first.Controls, 0) << "the empty steps, one a tick";
    EXPECT_FALSE(host.Ready());
  }
  // The fourth tick runs step 3 with the half of the first, once the guest's half is in.
  ASSERT_TRUE(host.CanProduce());
  host.Produce(Half(0));
  EXPECT_FALSE(host.Ready());
  EXPECT_FALSE(host.CanProduce()) << "ticks while the guest is late are lost";
  ASSERT_TRUE(host.Accept(3, Half(ControlLeft)));
  ASSERT_TRUE(host.Ready());
  const auto [local, remote] = host.Next();
  EXPECT_EQ(local.Controls, ControlFire);
  EXPECT_EQ(remote.Controls, ControlLeft);
}

TEST(NetLockstep, OnlyTheNextRemoteHalfWithinReachIsAccepted) {
  TLockstep lockstep(2, false);
  EXPECT_FALSE(lockstep.Accept(1, Half(0))) << "a replay of a step everyone has";
  EXPECT_FALSE(lockstep.Accept(3, Half(0))) << "a skip";
  EXPECT_TRUE(lockstep.Accept(2, Half(0)));
  EXPECT_FALSE(lockstep.Accept(2, Half(0))) << "the same half twice";
  EXPECT_TRUE(lockstep.Accept(3, Half(0)));
  // The host makes its half of step Ran + Delay only once it has run step Ran, which needs our
  // half of it: past step 4 is beyond an honest peer until we make step 2's half.
  EXPECT_TRUE(lockstep.Accept(4, Half(0)));
  EXPECT_FALSE(lockstep.Accept(5, Half(0)));
  lockstep.Produce(Half(0));
  EXPECT_TRUE(lockstep.Accept(5, Half(0)));
}

TEST(NetControls, KeysHaveTheirRoles) {
  const struct {
    uint16_t Key;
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
    THeldKeys keys;
    for (uint16_t key : c.Keys) keys.Down.set(key);
    EXPECT_EQ(ReduceControls(keys, PlayerOneKeys, DefaultBindings), c.Controls);
    keys.Active = false;
    EXPECT_EQ(ReduceControls(keys, PlayerOneKeys, DefaultBindings), 0) << "a window in the background steers nothing";
    THeldKeys back;
    back.Down = HeldForControls(c.Controls, PlayerOneKeys);
    EXPECT_EQ(ReduceControls(back, PlayerOneKeys, DefaultBindings), c.Controls);
  }
}

TEST(NetControls, ShipControlsFollowTheControls) {
  const TShipControls held = ShipControls(ControlUp | ControlRight | ControlFire | ControlConfirm);
  TShipControls expected;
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
  EXPECT_EQ(pads.Controls(), ControlLeft | ControlUp);
  send(TPadEvent::Button, 9, pad::A, 1);
  EXPECT_EQ(pads.Controls(), ControlLeft | ControlUp | ControlFire);
  send(TPadEvent::Disconnected, 9, 0, 0);
  EXPECT_EQ(pads.Controls(), ControlLeft);
  send(TPadEvent::Button, 5, pad::DpadLeft, 0);
  EXPECT_EQ(pads.Controls(), 0);
}

}  // namespace
