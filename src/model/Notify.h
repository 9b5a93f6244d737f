#pragma once
#include <functional>

// A change listener that takes the sender.
using TNotifyEvent = std::function<void(void* sender)>;
