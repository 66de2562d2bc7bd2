// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The whole window framework.

#include "platform/windows/message_box.h"
#include "platform/vcl/application.h"
#include "platform/vcl/colors.h"
#include "platform/vcl/control.h"
#include "platform/vcl/form.h"
#include "platform/vcl/image.h"
#include "platform/vcl/menu.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/system.h"
