#pragma once

#include <QtGlobal>

#include <array>

namespace mv {

// The choices the resize dialog offers, kept here so that the dialog and its tests share one
// table.

// A size of the size list: the photos are scaled to fit width x height. Entry 0, "As is", has
// no size of its own: the width and height fields keep what they hold. Names are translated
// where they are shown (context "mv::ResizeDialog"); the sizes are the same in every language.
struct SizePreset
{
    const char* name;
    int width;
    int height;
};
inline constexpr std::array<SizePreset, 7> kSizePresets = {
    {{QT_TRANSLATE_NOOP("mv::ResizeDialog", "As is"), 0, 0},
     {"320 x 240", 320, 240},
     {"400 x 300", 400, 300},
     {"640 x 480", 640, 480},
     {"800 x 600", 800, 600},
     {"1024 x 768", 1024, 768},
     {"1280 x 960", 1280, 960}}};

// A quality name (translated where it is shown), the level it sets when chosen, and the levels
// (0 to 10) it stands for.
struct QualityName
{
    const char* name;
    int level;
    int lowest;
    int highest;
};
inline constexpr std::array<QualityName, 4> kQualityNames = {
    {{QT_TRANSLATE_NOOP("mv::ResizeDialog", "LOW"), 3, 0, 3},
     {QT_TRANSLATE_NOOP("mv::ResizeDialog", "MEDIUM"), 6, 4, 6},
     {QT_TRANSLATE_NOOP("mv::ResizeDialog", "HIGH"), 8, 7, 9},
     {QT_TRANSLATE_NOOP("mv::ResizeDialog", "MAXIMUM"), 10, 10, 10}}};

inline constexpr int kLowestQuality = 0;
inline constexpr int kHighestQuality = 10;

// The index in kQualityNames of the name that stands for level, or -1 outside 0 to 10.
int qualityNameIndex(int level);

} // namespace mv
