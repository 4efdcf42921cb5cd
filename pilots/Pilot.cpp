// A pilot's flying: dodge what would hit it, turn toward the nearest threat's lead point, fire
// when a shot can hit, keep its distance. Integer arithmetic only, so every machine agrees.
#include "pilots/Pilot.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace {

constexpr int64_t Hundredths = 100;  // a pixel in the view's units
constexpr int64_t ShotSpeedFactor = 12;  // a shot flies 12 times its ship's velocity a frame
// Rotating by one 256th of a turn moves a point 6/245 of its distance sideways (2 pi / 256).
constexpr int64_t TurnNumerator = 6, TurnDenominator = 245;
// Within 1/64 of a radian of the aim the ship holds its heading instead of twitching.
constexpr int64_t SteadyRatio = 64;
constexpr int64_t FireRangePixels = 420;
constexpr int64_t WallMarginPixels = 45;
constexpr int64_t WallLookFrames = 30;
// The partner's line of fire is kept clear from this far ahead of it.
constexpr int64_t ClearOfPartnerPixels = 40;
constexpr int64_t PartnerLinePixels = 30;
constexpr int64_t SpeedPerStepUnit = 120;  // Speed counts 120ths of a step unit
constexpr int64_t GiveWaySpeed = 2 * SpeedPerStepUnit;  // as fast as it moves off with nothing to fight
constexpr int64_t DodgeSteps = 3;
constexpr int64_t ImminentFrames = 25;  // a shot this close in time is dodged by turning too
// Under the first rules the wingman only braked this close to its leader, which left two ships
// that started on top of each other there.
constexpr int64_t SpacingPixels = 60;
// The wingman gives way while its centre is closer than this to its leader's: two ships a watcher
// sees as two.
constexpr int64_t ApartPixels = 75;

int64_t SquareRoot(int64_t value) {
  if (value <= 0) return 0;
  int64_t root = 0;
  int64_t bit = int64_t{1} << 62;
  while (bit > value) bit >>= 2;
  while (bit != 0) {
    if (value >= root + bit) {
      value -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}

int64_t Length(int64_t x, int64_t y) { return SquareRoot(x * x + y * y); }

struct TVector {
  int64_t X = 0, Y = 0;
};

int64_t Cross(TVector a, TVector b) { return a.X * b.Y - a.Y * b.X; }
int64_t Dot(TVector a, TVector b) { return a.X * b.X + a.Y * b.Y; }

// A few items kept in place, without allocating in the frame.
template <typename Item, std::size_t Capacity>
class TSmallList {
 public:
  void push_back(const Item& item) { Items[Count++] = item; }
  std::size_t size() const { return Count; }
  static constexpr std::size_t max_size() { return Capacity; }
  const Item* begin() const { return Items.data(); }
  const Item* end() const { return Items.data() + Count; }

 private:
  std::array<Item, Capacity> Items{};
  std::size_t Count = 0;
};

// Something coming closer than it may: how soon, and the way out of its path.
struct TThreat {
  bool Found = false;
  int64_t Frames = 0;
  TVector Away;
  TVector Path;  // the way it moves against the ship
  // What passes within twice the distance: all a change of speed has to get clear of.
  struct TPass {
    TVector From, Motion;
  };
  TSmallList<TPass, 16> Near;
};

// The nearest pass of `thing` within `frames`, against the ship moving by `own` a frame.
int64_t ClosestSquared(const TSeenShip& me, TVector own, TVector from, TVector motion, int64_t frames) {
  const TVector offset{from.X - me.X, from.Y - me.Y};
  const TVector relative{motion.X - own.X, motion.Y - own.Y};
  const int64_t speedSquared = Dot(relative, relative);
  int64_t when = speedSquared == 0 ? 0 : -Dot(offset, relative) / speedSquared;
  if (when < 0) when = 0;
  if (when > frames) when = frames;
  const TVector closest{offset.X + relative.X * when, offset.Y + relative.Y * when};
  return Dot(closest, closest);
}

// Follows `thing` against the ship's own motion for up to `frames`; a pass nearer than
// `radius` (hundredths) that comes sooner than `threat`'s replaces it.
void Follow(const TSeenShip& me, TVector from, TVector motion, int64_t radius, int64_t frames,
            TThreat& threat) {
  const TVector offset{from.X - me.X, from.Y - me.Y};
  const TVector relative{motion.X - me.MoveX, motion.Y - me.MoveY};
  const int64_t closing = -Dot(offset, relative);
  if (closing <= 0) return;
  const int64_t when = closing / Dot(relative, relative);
  if (when > frames) return;
  const TVector closest{offset.X + relative.X * when, offset.Y + relative.Y * when};
  const int64_t passSquared = Dot(closest, closest);
  if (passSquared >= 4 * radius * radius) return;
  if (threat.Near.size() < threat.Near.max_size()) threat.Near.push_back({from, motion});
  if (passSquared >= radius * radius || (threat.Found && when >= threat.Frames)) return;
  threat.Found = true;
  threat.Frames = when;
  threat.Path = relative;
  // Straight at the ship: step aside across its path.
  threat.Away = closest.X == 0 && closest.Y == 0 ? TVector{-relative.Y, relative.X}
                                                 : TVector{-closest.X, -closest.Y};
}

// Turns the velocity `heading` toward `wanted`, the short way, unless already close enough.
void TurnToward(TVector heading, TVector wanted, TShipControls& controls) {
  const int64_t cross = Cross(heading, wanted);
  const int64_t dot = Dot(heading, wanted);
  const int64_t lengths = Length(heading.X, heading.Y) * Length(wanted.X, wanted.Y);
  if (dot > 0 && std::llabs(cross) * SteadyRatio <= lengths) return;
  controls.set(static_cast<std::size_t>(cross >= 0 ? TShipControl::TurnRight : TShipControl::TurnLeft));
}

}  // namespace

TPilot::TPilot(TPilotLevel level, uint32_t seed, TPilotRules rules)
    : Level(level), Rules(rules), Skill(SkillOf(level, rules)), Random(seed) {}

TPilot::TPilot(const TKept& kept)
    : Level(kept.Level), Rules(kept.Rules), Skill(SkillOf(kept.Level, kept.Rules)), Random(kept.Random), Pending(kept.Pending.begin(), kept.Pending.end()),
      AimError(kept.AimError), FramesSeen(kept.FramesSeen) {}

void TPilot::Keep(TKept& into) const {
  into.Level = Level;
  into.Rules = Rules;
  into.Random = Random.Position();
  into.Pending.assign(Pending.begin(), Pending.end());
  into.AimError = AimError;
  into.FramesSeen = FramesSeen;
}

TShipControls TPilot::Decide(const TPilotView& view, int player) {
  if (FramesSeen % Skill.AimHoldFrames == 0) AimError = Random.Within(Skill.AimErrorHeading);
  ++FramesSeen;
  Pending.push_back(Think(view, player));
  if (static_cast<int32_t>(Pending.size()) <= Skill.ReactionFrames) return {};
  const TShipControls controls = Pending.front();
  Pending.pop_front();
  return controls;
}

TShipControls TPilot::Think(const TPilotView& view, int player) const {
  const TSeenShip& me = view.Players[static_cast<std::size_t>(player - 1)];
  const TSeenShip& partner = view.Players[static_cast<std::size_t>(2 - player)];
  TShipControls controls;
  if (!me.Alive) return controls;
  const TVector heading{me.VelX, me.VelY};
  const int64_t headingLength = Length(heading.X, heading.Y);
  if (headingLength == 0) return controls;
  auto hold = [&controls](TShipControl control) { controls.set(static_cast<std::size_t>(control)); };

  // The nearest threat: an enemy flying at this ship counts as half as far.
  const TSeenShip* target = nullptr;
  int64_t targetScore = 0;
  for (const TSeenShip& enemy : view.Enemies) {
    const TVector toMe{me.X - enemy.X, me.Y - enemy.Y};
    const TVector its{enemy.VelX, enemy.VelY};
    // Squared distances: one aimed at this ship counts at a quarter.
    int64_t score = Dot(toMe, toMe);
    const int64_t across = Cross(its, toMe) / (PartnerLinePixels * Hundredths);
    if (Dot(its, toMe) > 0 && across * across < Dot(its, its)) score /= 4;
    if (!target || score < targetScore) {
      target = &enemy;
      targetScore = score;
    }
  }

  // Enemy shots first, then the partner's line of fire, then asteroids.
  TThreat threat;
  const int64_t dodge = Skill.DodgePixels * Hundredths;
  for (const TSeenThing& shot : view.EnemyShots)
    Follow(me, {shot.X, shot.Y}, {shot.MoveX, shot.MoveY}, dodge, Skill.LookAheadFrames, threat);
  if (!threat.Found && dodge > 0 && partner.Alive) {
    const TVector partnerFire{partner.VelX * ShotSpeedFactor, partner.VelY * ShotSpeedFactor};
    const TVector ahead{me.X - partner.X, me.Y - partner.Y};
    if (Dot(ahead, partnerFire) > 0 && Length(ahead.X, ahead.Y) > ClearOfPartnerPixels * Hundredths)
      Follow(me, {partner.X, partner.Y}, partnerFire, PartnerLinePixels * Hundredths, Skill.LookAheadFrames, threat);
  }
  if (!threat.Found)
    for (const TSeenThing& rock : view.Asteroids)
      Follow(me, {rock.X, rock.Y}, {rock.MoveX, rock.MoveY}, dodge, Skill.LookAheadFrames, threat);

  TVector aim;
  int64_t distance = 0;
  if (target) {
    // Lead the target by the time a shot takes to reach it, worked out twice.
    const int64_t shotSpeed = headingLength * ShotSpeedFactor;
    TVector lead{target->X - me.X, target->Y - me.Y};
    for (int pass = 0; pass < 2; ++pass) {
      const int64_t frames = Length(lead.X, lead.Y) / shotSpeed;
      lead = {target->X + target->MoveX * frames - me.X, target->Y + target->MoveY * frames - me.Y};
    }
    distance = Length(lead.X, lead.Y);
    aim = {lead.X - lead.Y * AimError * TurnNumerator / TurnDenominator,
           lead.Y + lead.X * AimError * TurnNumerator / TurnDenominator};
    const int64_t cross = Cross(heading, aim);
    const int64_t offLine = std::llabs(cross) / headingLength;
    if (Dot(heading, aim) > 0 && offLine < Skill.FireConePixels * Hundredths &&
        distance < FireRangePixels * Hundredths)
      hold(TShipControl::Fire);
  }

  bool dodged = false;
  if (threat.Found) {
    // Faster, as it is, or stopped: whichever keeps what passes near farthest away.
    const int64_t steps = me.Speed / SpeedPerStepUnit;
    struct TChoice {
      TVector Motion;
      std::optional<TShipControl> Action;
    };
    const TChoice choices[] = {
        {{heading.X * (steps + DodgeSteps), heading.Y * (steps + DodgeSteps)}, TShipControl::Accelerate},
        {{me.MoveX, me.MoveY}, std::nullopt},
        {{0, 0}, TShipControl::Brake}};
    int64_t best = -1;
    const TChoice* chosen = &choices[0];
    for (const TChoice& choice : choices) {
      int64_t nearest = INT64_MAX;
      for (const TThreat::TPass& near : threat.Near) {
        const int64_t pass = ClosestSquared(me, choice.Motion, near.From, near.Motion, Skill.LookAheadFrames);
        if (pass < nearest) nearest = pass;
      }
      if (nearest > best) {
        best = nearest;
        chosen = &choice;
      }
    }
    if (chosen->Action) hold(*chosen->Action);
    dodged = true;
    // No speed gets clear of it in time: turn across its path.
    if (best < dodge * dodge && threat.Frames < ImminentFrames) {
      const TVector across{-threat.Path.Y, threat.Path.X};
      TurnToward(heading, Dot(heading, across) >= 0 ? across : TVector{threat.Path.Y, -threat.Path.X}, controls);
      return controls;
    }
  }

  // The wingman gives way to its leader: away from it, or toward the middle when right on top of it,
  // as both ships start.
  std::optional<TVector> giveWay;
  if (Rules >= TPilotRules::KeepApart && player == 2 && partner.Alive) {
    const TVector fromPartner{int64_t{me.X} - partner.X, int64_t{me.Y} - partner.Y};
    if (Length(fromPartner.X, fromPartner.Y) < ApartPixels * Hundredths)
      giveWay = fromPartner.X == 0 && fromPartner.Y == 0
                    ? TVector{view.ArenaWidth / 2 - int64_t{me.X}, view.ArenaHeight / 2 - int64_t{me.Y}}
                    : fromPartner;
  }

  // Heading into a wall: slow down and turn back toward the middle.
  const int64_t margin = WallMarginPixels * Hundredths;
  const int64_t aheadX = me.X + int64_t{me.MoveX} * WallLookFrames;
  const int64_t aheadY = me.Y + int64_t{me.MoveY} * WallLookFrames;
  const bool nearWall = aheadX < margin || aheadY < margin || aheadX > view.ArenaWidth - margin ||
                        aheadY > view.ArenaHeight - margin;
  // Under the first rules a ship that had stopped by a wall kept braking there for good.
  const bool towardWall = (aheadX < margin && me.MoveX < 0) || (aheadY < margin && me.MoveY < 0) ||
                          (aheadX > view.ArenaWidth - margin && me.MoveX > 0) ||
                          (aheadY > view.ArenaHeight - margin && me.MoveY > 0);
  if (Rules >= TPilotRules::KeepApart ? towardWall : nearWall) {
    hold(TShipControl::Brake);
    if (!target && !giveWay) TurnToward(heading, {view.ArenaWidth / 2 - me.X, view.ArenaHeight / 2 - me.Y}, controls);
  }
  if (!target && Rules >= TPilotRules::KeepApart) {
    // Nothing to fight: the wingman turns away and moves off slowly once it faces within an eighth
    // of a turn of the way; a ship clear of its partner stops where it is.
    if (!giveWay) {
      if (me.Speed > 0) hold(TShipControl::Brake);
      return controls;
    }
    TurnToward(heading, *giveWay, controls);
    if (!controls.test(static_cast<std::size_t>(TShipControl::Brake)) && me.Speed < GiveWaySpeed &&
        Dot(heading, *giveWay) > std::llabs(Cross(heading, *giveWay)))
      hold(TShipControl::Accelerate);
    return controls;
  }
  if (!target) return controls;

  TurnToward(heading, aim, controls);
  if (dodged) return controls;
  if (giveWay) {
    // In a fight it keeps its aim and gives way by its speed: on while it flies away, off while it
    // flies toward its leader.
    hold(Dot(heading, *giveWay) > 0 ? TShipControl::Accelerate : TShipControl::Brake);
    return controls;
  }
  const int64_t keepAway = Skill.KeepAwayPixels * Hundredths;
  // The wingman drops back from a leader it would fly on top of.
  const bool crowding = player == 2 && partner.Alive &&
                        Length(int64_t{partner.X} - me.X, int64_t{partner.Y} - me.Y) < SpacingPixels * Hundredths;
  if (distance < keepAway || crowding) hold(TShipControl::Brake);
  else if (!controls.test(static_cast<std::size_t>(TShipControl::Brake)) && distance > keepAway * 2)
    hold(TShipControl::Accelerate);
  return controls;
}
