/*
 * Holds the window's fixed geometry in twips and turns it into whole-pixel rectangles, which the
 * window applies to itself and its controls.
 */
#pragma once

#include <QRect>

namespace dk::layout {

inline constexpr int kTwipsPerPixel = 15;

constexpr int pixels(int twips)
{
    return twips / kTwipsPerPixel;
}

// Rectangles in twips from the client area's top-left corner, as laid out.
struct Place
{
    int left;
    int top;
    int width;
    int height;

    // The free function needs its `layout::` here, because this member of the same name hides it.
    QRect pixels() const
    {
        return QRect(layout::pixels(left), layout::pixels(top), layout::pixels(width),
                     layout::pixels(height));
    }
};

// The exception: left and top place the window itself, at pixel (127, 109), with a client area of
// 385 by 298.
inline constexpr Place kWindowClient = {1905, 1635, 5775, 4470};
inline constexpr int kWindowHeightTwips = 4830;

inline constexpr Place kFile1 = {120, 105, 2775, 1785};
inline constexpr Place kDir1 = {3000, 120, 2535, 1605};
inline constexpr Place kCombo1 = {120, 1935, 2775, 300};
inline constexpr Place kDrive1 = {2985, 1920, 2535, 315};
inline constexpr Place kCheck1 = {60, 2385, 210, 225};
inline constexpr Place kSaveNumber = {1785, 2715, 975, 315};
inline constexpr Place kSv = {90, 2730, 1650, 330};
inline constexpr Place kBg = {105, 3180, 1575, 360};
inline constexpr Place kSave = {1905, 3225, 1035, 270};
inline constexpr Place kTv = {75, 3630, 1650, 315};
inline constexpr Place kHelp = {105, 4125, 570, 285};
inline constexpr Place kAbout = {810, 4125, 720, 285};

} // namespace dk::layout
