#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A change listener that takes the sender (the stores' own single listener).
using TNotifyEvent = std::function<void(void* sender)>;

// Keeps one listener of a TEvent subscribed; resetting or destroying it
// unsubscribes. It may outlive the event: then it does nothing.
class TSubscription {
public:
    TSubscription() = default;
    TSubscription(std::weak_ptr<void> owner, std::function<void()> remove)
        : FOwner(std::move(owner)), FRemove(std::move(remove)) {}
    TSubscription(TSubscription&& o) noexcept : FOwner(std::move(o.FOwner)), FRemove(std::exchange(o.FRemove, {})) {}
    TSubscription& operator=(TSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            FOwner = std::move(o.FOwner);
            FRemove = std::exchange(o.FRemove, {});
        }
        return *this;
    }
    TSubscription(const TSubscription&) = delete;
    TSubscription& operator=(const TSubscription&) = delete;
    ~TSubscription() { Reset(); }

    // Still listening to a living event.
    bool Active() const { return FRemove && !FOwner.expired(); }

    void Reset() {
        // The event's state may be gone already (the event died first).
        if (FRemove && !FOwner.expired()) FRemove();
        FRemove = {};
        FOwner.reset();
    }

private:
    std::weak_ptr<void> FOwner;
    std::function<void()> FRemove;
};

// Several subscriptions kept for as long as their owner lives.
class TSubscriptions {
public:
    TSubscriptions& operator+=(TSubscription s) {
        FAll.push_back(std::move(s));
        return *this;
    }
    void Clear() { FAll.clear(); }

private:
    std::vector<TSubscription> FAll;
};

// An event with any number of listeners, all on the owner's thread. A
// listener removed while the event is being told is not called after its
// removal; one added meanwhile hears only the next notification.
template <class... TArgs>
class TEvent {
public:
    using TListener = std::function<void(TArgs...)>;

    TEvent() : FState(std::make_shared<TState>()) {}
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;

    [[nodiscard]] TSubscription Subscribe(TListener listener) {
        auto slot = std::make_shared<TSlot>(TSlot{std::move(listener), true});
        FState->Slots.push_back(slot);
        std::weak_ptr<TState> state = FState;
        return TSubscription(FState, [state, slot] {
            slot->Live = false;
            if (auto s = state.lock()) std::erase(s->Slots, slot);
        });
    }

    void Notify(TArgs... args) const {
        // A copy: listeners may subscribe or unsubscribe while being told.
        const std::vector<std::shared_ptr<TSlot>> now = FState->Slots;
        for (const auto& slot : now)
            if (slot->Live) slot->Listener(args...);
    }

    std::size_t ListenerCount() const { return FState->Slots.size(); }

private:
    struct TSlot {
        TListener Listener;
        bool Live;
    };
    struct TState {
        std::vector<std::shared_ptr<TSlot>> Slots;
    };
    std::shared_ptr<TState> FState;
};
