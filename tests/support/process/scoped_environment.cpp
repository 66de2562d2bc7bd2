// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/process/scoped_environment.h"

#include <cstdlib>
#include <ranges>
#include <stdexcept>

ScopedEnvironment::ScopedEnvironment(
    const Environment& entries, const std::vector<std::string>& removed)
{
    // All are checked before any is set, so that a bad entry leaves the environment untouched.
    for (const std::string& entry : entries)
        if (entry.find('=') == std::string::npos || entry.starts_with('='))
            throw std::invalid_argument("not a KEY=VALUE entry: " + entry);
    for (const std::string& name : removed) {
        const char* old = std::getenv(name.c_str());
        previous_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        unsetenv(name.c_str());
    }
    for (const std::string& entry : entries) {
        const auto equals = entry.find('=');
        const std::string name = entry.substr(0, equals);
        const char* old = std::getenv(name.c_str());
        previous_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), entry.c_str() + equals + 1, 1);
    }
}

// Backwards, so that a name given twice gets the value it had before the first.
ScopedEnvironment::~ScopedEnvironment()
{
    for (const auto& [name, value] : std::views::reverse(previous_)) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}
