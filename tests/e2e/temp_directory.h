// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes. One thread.

#include <filesystem>
#include <string>

class TempDirectory {
public:
    // prefix: the start of the directory's name, e.g. "spectrum-e2e-". Throws
    // std::runtime_error when the directory cannot be made.
    explicit TempDirectory(const std::string& prefix);
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // path() / name, as a string.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
