// The storage hook's one instance.
#include "base/StorageHook.h"

std::function<void(const std::string& path)> OnStorageChanged;
