#pragma once
// Layout units. Every position and size in the report model is in screen
// pixels at 96 dpi (the unit the listing builder and the grid column widths
// use); paper sizes and margins are millimetres. The conversions here are the
// only place either unit is turned into the other.

namespace report {

constexpr double kLayoutDpi = 96.0;

enum class Units { Pixels, Millimeters, Inches, Points };

constexpr double mmToPx(double mm) { return mm * kLayoutDpi / 25.4; }
constexpr double pxToMm(double px) { return px * 25.4 / kLayoutDpi; }

constexpr double toPixels(double value, Units from)
{
    switch (from) {
    case Units::Millimeters: return mmToPx(value);
    case Units::Inches: return value * kLayoutDpi;
    case Units::Points: return value * kLayoutDpi / 72.0;
    case Units::Pixels: break;
    }
    return value;
}

constexpr double fromPixels(double px, Units to)
{
    switch (to) {
    case Units::Millimeters: return pxToMm(px);
    case Units::Inches: return px / kLayoutDpi;
    case Units::Points: return px * 72.0 / kLayoutDpi;
    case Units::Pixels: break;
    }
    return px;
}

}  // namespace report
