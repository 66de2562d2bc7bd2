// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/objects.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Owns the pens and brushes behind the handles. Stock objects are statics handed out by address,
// while created ones live on the heap and are listed in createdObjects until DeleteObject frees
// them. Device contexts raise and lower the selections count, and DeleteObject refuses an object
// while that count is above zero.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

HGDIOBJ__ whiteBrush { GdiKind::brush, kWhite, true, 0 };
HGDIOBJ__ blackBrush { GdiKind::brush, kBlack, true, 0 };
HGDIOBJ__ blackPen { GdiKind::pen, kBlack, true, 0 };

// The pens and brushes created and not yet deleted.
std::unordered_set<HGDIOBJ>& createdObjects()
{
    static std::unordered_set<HGDIOBJ> objects;
    return objects;
}

HGDIOBJ create(GdiKind kind, COLORREF colour)
{
    auto* object = new HGDIOBJ__ { kind, colour, false, 0 };
    createdObjects().insert(object);
    return object;
}

} // namespace

bool isLiveObject(HGDIOBJ object)
{
    return object && (object->stock || createdObjects().contains(object));
}

HBRUSH CreateSolidBrush(COLORREF colour) { return create(GdiKind::brush, colour); }

HPEN CreatePen(int style, int, COLORREF colour)
{
    // The style alone decides whether a pen is made; any style but PS_SOLID gives null.
    return style == PS_SOLID ? create(GdiKind::pen, colour) : nullptr;
}

HGDIOBJ GetStockObject(int which)
{
    switch (which) {
    case WHITE_BRUSH:
        return &whiteBrush;
    case BLACK_BRUSH:
        return &blackBrush;
    case BLACK_PEN:
        return &blackPen;
    default:
        return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!isLiveObject(object) || object->selections > 0)
        return FALSE;
    // Stock objects have static storage and must never reach the delete below.
    if (object->stock)
        return TRUE;
    createdObjects().erase(object);
    delete object;
    return TRUE;
}

int liveObjectCount(GdiKind kind)
{
    // Stock objects are not in the set, so with nothing created the count is 0 for both kinds.
    return static_cast<int>(std::ranges::count_if(
        createdObjects(), [kind](HGDIOBJ object) { return object->kind == kind; }));
}
