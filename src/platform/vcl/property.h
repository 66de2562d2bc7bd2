// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A property of a component: reads and writes go through the component's getter and setter, so a
// write takes effect at once and a read gives the current value.
//   Panel1->Width = GroupBox4->Width - 32;

#include <functional>
#include <utility>

template <typename T> class Property {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Property(Getter getter, Setter setter)
        : get_(std::move(getter))
        , set_(std::move(setter))
    {
    }
    Property(const Property&) = delete;

    operator T() const { return get_(); }
    T operator()() const { return get_(); }

    Property& operator=(const T& value)
    {
        set_(value);
        return *this;
    }
    // Assigning one property to another copies the value, never the binding.
    Property& operator=(const Property& other)
    {
        set_(other.get_());
        return *this;
    }

private:
    Getter get_;
    Setter set_;
};

template <typename T> class ReadOnlyProperty {
public:
    using Getter = std::function<T()>;

    explicit ReadOnlyProperty(Getter getter)
        : get_(std::move(getter))
    {
    }
    ReadOnlyProperty(const ReadOnlyProperty&) = delete;
    ReadOnlyProperty& operator=(const ReadOnlyProperty&) = delete;

    operator T() const { return get_(); }
    T operator()() const { return get_(); }

private:
    Getter get_;
};
