#pragma once
// The version morva-host reports.
inline constexpr char kMorvaVersion[] = "0.1.0";
