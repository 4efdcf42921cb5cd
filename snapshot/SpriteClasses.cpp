// The sprite classes' members, listed once for saving, restoring and comparing.
#include "snapshot/SpriteClasses.h"

#include <typeinfo>

#include "platform/ImageList.h"
#include "snapshot/Archive.h"
#include "sprites/Ammo.h"
#include "sprites/Asteroid.h"
#include "sprites/Enemy.h"
#include "sprites/Mies.h"

namespace {

template <typename Value>
struct IsBoxField : std::false_type {};
// Matches a member wrapped in TBoxField and gives the plain type inside it, which the archives
// know how to handle.
template <typename Value>
struct IsBoxField<TSprite::TBoxField<Value>> : std::true_type {
  using Type = Value;
};

// One sprite's members through an archive: a saved or restored sprite, or none while two
// snapshots are compared. A picture is kept as its place in the image list, -1 for none.
template <typename Archive, typename Sprite>
struct TMembers {
  Archive& A;
  Sprite* S;
  const TDXImageList* Images;
  const std::string& Prefix;

  template <typename Member, typename Class>
  void operator()(const char* name, Member Class::*member) {
    auto nameOf = [&] { return Prefix + name; };
    if constexpr (IsBoxField<Member>::value) {
      // The wrapped value goes through a plain local, because the archives choose their path by
      // type and would take the wrapper for a bitset. Writing back uses the wrapper's own
      // assignment.
      typename IsBoxField<Member>::Type value{};
      if (S) value = S->*member;
      A.Field(nameOf, value);
      // Saving has a const Sprite, for which the assignment would not compile, so it is dropped at
      // compile time.
      if constexpr (!std::is_const_v<Sprite>)
        if (S) S->*member = value;
    } else if constexpr (std::is_same_v<Member, TPictureCollectionItem*>) {
      // While comparing there is neither a sprite nor an image list, so the index is just read
      // from both snapshots and shown as a number on a difference.
      int32_t index = -1;
      if (S && Images) index = IndexOf(S->*member);
      A.Field(nameOf, index);
      if constexpr (!std::is_const_v<Sprite>)
        if (S && Images) S->*member = ImageAt(index);
    } else if (S) {
      A.Field(nameOf, S->*member);
    } else {
      Member dummy{};
      A.Field(nameOf, dummy);
    }
  }

  int32_t IndexOf(const TPictureCollectionItem* image) const {
    // The search goes by address; a null picture matches no item and so ends up as -1.
    for (std::size_t i = 0; i < Images->Count(); ++i)
      if (&Images->Item(i) == image) return static_cast<int32_t>(i);
    return -1;
  }
  TPictureCollectionItem* ImageAt(int32_t index) const {
    if (index < 0) return nullptr;
    // Negative numbers are dealt with above, before the cast would turn them into huge ones. With
    // five pictures, 0 to 4 are valid and 5 throws.
    if (static_cast<std::size_t>(index) >= Images->Count()) throw TSnapshotError("a picture the game does not have");
    return &Images->Item(static_cast<std::size_t>(index));
  }
};

// The members of each level of the class tree, base first.
template <typename Visit>
void SpriteMembers(Visit& v) {
  // The order of these calls is the byte layout, shared by saving, loading and comparing. A new
  // member needs a line in the list of its class; without it, a sprite reused by a load keeps a
  // stale value and FirstDifference cannot see the member.
  v("X", &TSprite::X);
  v("Y", &TSprite::Y);
  v("Width", &TSprite::Width);
  v("Height", &TSprite::Height);
  v("Z", &TSprite::Z);
}

template <typename Visit>
void ImageMembers(Visit& v) {
  SpriteMembers(v);
  v("Image", &TImageSprite::Image);
  v("PixelExact", &TImageSprite::PixelExact);
  v("AnimPos", &TImageSprite::AnimPos);
  v("AnimStart", &TImageSprite::AnimStart);
}

template <typename Visit>
void ShipMembers(Visit& v) {
  ImageMembers(v);
  v("VelX", &TSpriteBasic::VelX);
  v("VelY", &TSpriteBasic::VelY);
  v("Heading", &TSpriteBasic::Heading);
  v("TurnStep", &TSpriteBasic::TurnStep);
  v("UnitNeg", &TSpriteBasic::UnitNeg);
  v("UnitPos", &TSpriteBasic::UnitPos);
  v("Speed", &TSpriteBasic::Speed);
  v("MaxSpeed", &TSpriteBasic::MaxSpeed);
  v("Brake", &TSpriteBasic::Brake);
  v("Accelerate", &TSpriteBasic::Accelerate);
  v("PosX", &TSpriteBasic::PosX);
  v("PosY", &TSpriteBasic::PosY);
  v("HitPoints", &TSpriteBasic::HitPoints);
  v("ArenaWidth", &TSpriteBasic::ArenaWidth);
  v("ArenaHeight", &TSpriteBasic::ArenaHeight);
  v("ReloadTime", &TSpriteBasic::ReloadTime);
  v("LastShot", &TSpriteBasic::LastShot);
  v("FrameCount", &TSpriteBasic::FrameCount);
  v("DeathTimer", &TSpriteBasic::DeathTimer);
  v("Accelerating", &TSpriteBasic::Accelerating);
  v("Braking", &TSpriteBasic::Braking);
}

template <typename Visit>
void MiesMembers(Visit& v) {
  ShipMembers(v);
  v("IsPlayerOne", &TMies::IsPlayerOne);
}

template <typename Visit>
void EnemyMembers(Visit& v) {
  ShipMembers(v);
  v("Kind", &TEnemy::Kind);
  v("FormationSlot", &TEnemy::FormationSlot);
  v("Squadron", &TEnemy::Squadron);
  v("AimTimer", &TEnemy::AimTimer);
  v("AimAngle", &TEnemy::AimAngle);
  v("AimHeading", &TEnemy::AimHeading);
}

template <typename Visit>
void AmmoMembers(Visit& v) {
  // Ammo builds on the image level, not the ship level, so its heading, velocity and position are
  // listed from its own class.
  ImageMembers(v);
  v("Heading", &TSpriteAmmo::Heading);
  v("VelX", &TSpriteAmmo::VelX);
  v("VelY", &TSpriteAmmo::VelY);
  v("PosX", &TSpriteAmmo::PosX);
  v("PosY", &TSpriteAmmo::PosY);
  v("ByPlayer", &TSpriteAmmo::ByPlayer);
  v("ArenaWidth", &TSpriteAmmo::ArenaWidth);
  v("ArenaHeight", &TSpriteAmmo::ArenaHeight);
}

template <typename Visit>
void ObjectMembers(Visit& v) {
  ImageMembers(v);
  v("VelX", &TSpriteObject::VelX);
  v("VelY", &TSpriteObject::VelY);
  v("PosX", &TSpriteObject::PosX);
  v("PosY", &TSpriteObject::PosY);
  v("ArenaWidth", &TSpriteObject::ArenaWidth);
  v("ArenaHeight", &TSpriteObject::ArenaHeight);
}

// A function template cannot itself be passed as a function pointer, so callers name the same
// member list three times and each parameter's type picks the instantiation for its archive: a
// const sprite for saving, a changeable one for loading.
template <typename Class, void (*Members)(TMembers<TSaveArchive, const Class>&),
          void (*Restore)(TMembers<TLoadArchive, Class>&), void (*Compare)(TMembers<TDiffArchive, Class>&)>
TSpriteClass Entry(const char* name) {
  // Static, because the visitors hold a reference to it and the lambdas use it without capturing.
  static const std::string none;
  return {
      name,
      // One program, one type_info a class: the addresses compare without comparing names.
      [](const TSprite& sprite) { return &typeid(sprite) == &typeid(Class); },
      [](TSpriteEngine& engine) -> TSprite* { return new Class(&engine); },  // the engine owns it
      [](TSaveArchive& archive, const TSprite& sprite, const TDXImageList& images) {
        TMembers<TSaveArchive, const Class> visit{archive, &static_cast<const Class&>(sprite), &images, none};
        Members(visit);
      },
      [](TLoadArchive& archive, TSprite& sprite, const TDXImageList& images) {
        TMembers<TLoadArchive, Class> visit{archive, &static_cast<Class&>(sprite), &images, none};
        Restore(visit);
      },
      [](TDiffArchive& archive, const std::string& prefix) {
        TMembers<TDiffArchive, Class> visit{archive, nullptr, nullptr, prefix};
        Compare(visit);
      },
  };
}

}  // namespace

// An entry's position is the tag byte in a snapshot, so moving entries changes what existing bytes
// mean. A new sprite class needs an entry here and a SpriteClassCount that matches.
const std::array<TSpriteClass, SpriteClassCount>& SpriteClasses() {
  static const std::array<TSpriteClass, SpriteClassCount> classes = {
      Entry<TMies, MiesMembers, MiesMembers, MiesMembers>("TMies"),
      Entry<TEnemy, EnemyMembers, EnemyMembers, EnemyMembers>("TEnemy"),
      Entry<TAmmo, AmmoMembers, AmmoMembers, AmmoMembers>("TAmmo"),
      Entry<TAsteroid, ObjectMembers, ObjectMembers, ObjectMembers>("TAsteroid"),
  };
  return classes;
}
