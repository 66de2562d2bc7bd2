#include "platform/window_registry.h"

#include "platform/window_target.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdint>
#include <memory>
#include <mutex>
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
    }

    HWND window;
    TMessage message;
};

// Lives on the GUI thread and hands each posted message to its window there. Every message goes
// through this one object, so Qt's queue keeps them in the order they were posted.
class MessagePump : public QObject {
public:
    bool event(QEvent* event) override;
};

struct Registry {
    std::mutex lock;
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

// A message is made on the posting thread (the wave driver's capture thread, say) under the
// registry's lock; it is read here under the same lock, so that its hand-over to the GUI thread
// is one the thread sanitizer sees (Qt's own queue locks are invisible to it).
bool MessagePump::event(QEvent* event)
{
    bool isMessage = false;
    HWND window {};
    TMessage message {};
    {
        const std::lock_guard guard(registry().lock);
        isMessage = event->type() == PostedMessage::type();
        if (isMessage) {
            const auto* posted = static_cast<const PostedMessage*>(event);
            window = posted->window;
            message = posted->message;
        }
    }
    if (!isMessage)
        return QObject::event(event);
    if (WindowTarget* target = findWindow(window))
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
    const std::lock_guard guard(r.lock);
    const auto found = r.windows.find(key(window));
    return found == r.windows.end() ? nullptr : found->second;
}

bool postWindowMessage(HWND window, const TMessage& message)
{
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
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
