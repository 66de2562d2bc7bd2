// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/windows/window_registry.h"

#include "platform/windows/window_target.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <unordered_map>

namespace {

// A message on its way to the GUI thread.
class PostedMessage : public QEvent {
public:
    static QEvent::Type type()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

    PostedMessage(HWND target, const TMessage& posted)
        : QEvent(type())
        , window(target)
        , message(posted)
    {
        published.store(true, std::memory_order_release);
    }

    // Qt deletes a posted event once it has been handled; the memory comes from MessageSlots.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    // Read with acquire before the fields: the hand-over from the posting thread is then one the
    // thread sanitizer sees (Qt's own queue locks are invisible to it).
    std::atomic<bool> published { false };
    HWND window;
    TMessage message;
};

// The memory of the messages on their way, so that a capture thread reporting a block allocates
// nothing: each open device has at most four reports under way, and a slot is free again once
// Qt has handled its message. Should every slot be taken, a message comes from the heap. Lock
// free: a slot is a bit of one word, taken and given back by any thread.
class MessageSlots {
public:
    static MessageSlots& instance()
    {
        static MessageSlots pool;
        return pool;
    }

    // A free slot, or null when every slot is taken.
    void* take()
    {
        std::uint64_t used = used_.load(std::memory_order_relaxed);
        while (used != kAllUsed) {
            const int slot = std::countr_one(used);
            const std::uint64_t taken = used | (std::uint64_t { 1 } << slot);
            if (used_.compare_exchange_weak(used, taken, std::memory_order_acquire))
                return storage_[slot].bytes;
        }
        return nullptr;
    }

    // Gives a slot back; false for memory that is not a slot.
    bool give(void* memory)
    {
        const auto* slot = static_cast<const Slot*>(memory);
        if (slot < storage_ || slot >= storage_ + kSlots)
            return false;
        const auto index = static_cast<unsigned>(slot - storage_);
        used_.fetch_and(~(std::uint64_t { 1 } << index), std::memory_order_release);
        return true;
    }

private:
    static constexpr int kSlots = 64;
    static constexpr std::uint64_t kAllUsed = ~std::uint64_t { 0 };
    struct Slot {
        alignas(std::max_align_t) std::byte bytes[sizeof(PostedMessage)];
    };

    Slot storage_[kSlots] {};
    std::atomic<std::uint64_t> used_ { 0 };
};

void* PostedMessage::operator new(std::size_t size)
{
    if (size == sizeof(PostedMessage)) {
        if (void* slot = MessageSlots::instance().take())
            return slot;
    }
    return ::operator new(size);
}

void PostedMessage::operator delete(void* memory, std::size_t size)
{
    if (!MessageSlots::instance().give(memory))
        ::operator delete(memory, size);
}

// Lives on the GUI thread and hands each posted message to its window there. Every message goes
// through this one object, so Qt's queue keeps them in the order they were posted.
class MessagePump : public QObject {
public:
    bool event(QEvent* event) override;
};

// Posting and looking up share the lock, so a capture thread posting never makes the GUI thread
// wait; registering, retiring and the pump's lifetime take it alone.
struct Registry {
    std::shared_mutex lock;
    std::uintptr_t lastHandle = 0;
    std::unordered_map<std::uintptr_t, WindowTarget*> windows;
    // Exists while the application does (see beginMessageDelivery).
    std::unique_ptr<MessagePump> pump;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

std::uintptr_t key(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

bool MessagePump::event(QEvent* event)
{
    if (event->type() != PostedMessage::type())
        return QObject::event(event);
    const auto* posted = static_cast<const PostedMessage*>(event);
    posted->published.load(std::memory_order_acquire);
    TMessage message = posted->message;
    if (WindowTarget* target = findWindow(posted->window))
        target->deliverMessage(message);
    return true;
}

} // namespace

HWND registerWindow(WindowTarget& target)
{
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    const std::uintptr_t handle = ++r.lastHandle;
    r.windows.emplace(handle, &target);
    return reinterpret_cast<HWND>(handle);
}

void unregisterWindow(HWND window)
{
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    r.windows.erase(key(window));
}

WindowTarget* findWindow(HWND window)
{
    Registry& r = registry();
    const std::shared_lock guard(r.lock);
    const auto found = r.windows.find(key(window));
    return found == r.windows.end() ? nullptr : found->second;
}

bool postWindowMessage(HWND window, const TMessage& message)
{
    Registry& r = registry();
    const std::shared_lock guard(r.lock);
    if (!r.pump || !r.windows.contains(key(window)))
        return false;
    QCoreApplication::postEvent(r.pump.get(), new PostedMessage(window, message));
    return true;
}

void beginMessageDelivery()
{
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    r.pump = std::make_unique<MessagePump>();
}

void endMessageDelivery()
{
    Registry& r = registry();
    std::unique_ptr<MessagePump> retired;
    {
        const std::lock_guard guard(r.lock);
        retired = std::move(r.pump);
    }
}
