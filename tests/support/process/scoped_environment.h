// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Entries put into this test process's own environment for as long as the object lives, for code
// under test that reads the environment in this process (a wave driver finding its sound server
// through PIPEWIRE_RUNTIME_DIR or PULSE_SERVER). The destructor puts back what each name had
// before, or unsets it when it had nothing.
//
// The environment is one for the whole process and setenv is not safe against a getenv running
// at the same time: create and destroy it on the test's thread while no other thread of the
// process may read the environment, and let it outlive whatever reads the entries (declare it
// before the driver that uses them). Not copyable; scopes end in the reverse order of their
// creation.

#include "support/process/child_process.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScopedEnvironment {
public:
    // entries: KEY=VALUE, as clientEnvironment() gives them; a later entry of the same name wins.
    // removed: names unset first, as a desktop session leaves them unset.
    explicit ScopedEnvironment(
        const Environment& entries, const std::vector<std::string>& removed = {});
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Each name set, with its value before (nothing when it was unset), in the order set.
    std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
};
