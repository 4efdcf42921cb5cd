// The hook every writer of the player's files calls once a file is written whole or removed
// (settings, controls, options, replays, screenshots): the browser's storage persists it then;
// on the desktop the disk has it already and nothing listens.
#pragma once
#include <functional>
#include <string>

// Set by the program where storage needs telling (the page); empty on the desktop.
extern std::function<void(const std::string& path)> OnStorageChanged;

inline void StorageChanged(const std::string& path) {
  if (OnStorageChanged) OnStorageChanged(path);
}
