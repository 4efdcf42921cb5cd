// The ten ship controls and their keys: the defaults, which keys may be bound, and key names.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/KeyCodes.h"

constexpr std::size_t ControlsPerPlayer = 5;  // accelerate, brake, turn left, turn right, fire
constexpr std::size_t ControlCount = 2 * ControlsPerPlayer;
constexpr std::size_t KeysPerControl = 3;

// A control's keys in the order they were bound, 0 for an empty place; the keys come first.
using TControlKeys = std::array<uint16_t, KeysPerControl>;
// Player one's five controls, then player two's, each in the order above.
using TBindings = std::array<TControlKeys, ControlCount>;

constexpr TBindings DefaultBindings = {{
    {'K', vk::Up, vk::Numpad0 + 8},
    {'J', vk::Down, vk::Numpad0 + 2},
    {'H', vk::Left, vk::Numpad0 + 4},
    {'L', vk::Right, vk::Numpad0 + 6},
    {'Z', vk::Space, 0},
    {'W', 0, 0},
    {'S', 0, 0},
    {'A', 0, 0},
    {'D', 0, 0},
    {'Q', 0, 0},
}};

// "Player 1 accelerate" as the controls screen shows it, "player1.accelerate" as files write it.
std::string ControlTitle(std::size_t control);
std::string ControlName(std::size_t control);
std::optional<std::size_t> ControlFromName(const std::string& name);

// Keys the game keeps for itself: Escape, Tab, Insert, Enter, the menu's X and F1 to F12.
bool IsFixedKey(uint16_t key);
// A key's name as files write it and the screen shows it ("K", "Up", "Numpad8", "Ctrl"), or ""
// for a key that cannot be bound; names are read without regard to case.
std::string KeyLabel(uint16_t key);
uint16_t KeyFromLabel(const std::string& name);

// The control other than `except` that holds `key`.
std::optional<std::size_t> ControlHolding(const TBindings& bindings, uint16_t key,
                                          std::optional<std::size_t> except = std::nullopt);

enum class TBindResult : uint8_t { Added, AlreadyThere, Fixed, Unknown, Taken, Full };
// Adds `key` to `control` unless it is fixed, unnamed, held by another control or the control is full.
TBindResult BindKey(TBindings& bindings, std::size_t control, uint16_t key);
