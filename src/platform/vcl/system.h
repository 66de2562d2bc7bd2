// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Base classes of the window framework: objects, owned components, exceptions, events.
// GUI thread only.

#include <exception>
#include <functional>
#include <string>
#include <vector>

// Program text: 8-bit Windows-1252 bytes. Converted to Unicode only where it meets Qt.
using AnsiString = std::string;

// The framework's exception. One that escapes an event or message handler is caught where the
// framework called the handler and shown with TApplication::ShowException; the loop goes on.
class Exception : public std::exception {
public:
    explicit Exception(AnsiString message)
        : Message(std::move(message))
    {
    }
    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// A component belongs to its owner, which deletes it (newest first) when it is deleted itself.
// Deleting a component earlier removes it from its owner.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }

private:
    void insertComponent(TComponent* component);
    void removeComponent(TComponent* component);

    TComponent* owner_;
    std::vector<TComponent*> components_;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
