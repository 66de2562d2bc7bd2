// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/system.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner)
    : owner_(owner)
{
    if (owner_)
        owner_->insertComponent(this);
}

TComponent::~TComponent()
{
    // Newest first: a component created later may refer to an older one, never the reverse.
    while (!components_.empty())
        delete components_.back();
    if (owner_)
        owner_->removeComponent(this);
}

void TComponent::insertComponent(TComponent* component) { components_.push_back(component); }

void TComponent::removeComponent(TComponent* component)
{
    const auto found = std::find(components_.begin(), components_.end(), component);
    if (found != components_.end())
        components_.erase(found);
}
