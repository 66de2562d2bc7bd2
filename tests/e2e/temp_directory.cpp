// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "temp_directory.h"

#include <cstdlib>
#include <stdexcept>

// Makes a uniquely named directory and removes its tree on destruction; mkdtemp writes the real
// name over the X's in pattern, and removal errors are dropped because a destructor must not
// throw.
TempDirectory::TempDirectory(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory " + pattern);
    path_ = pattern;
}

TempDirectory::~TempDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
