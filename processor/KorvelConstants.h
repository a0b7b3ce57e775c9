#pragma once

#include "processor/KorvelVersion.h"

// What makes the family's processor into this product.
namespace KorvelConstants
{
// Family (bundle) name: names the settings file and the translation and help files.
inline constexpr const char* bundleName = "Tessaline";
inline constexpr const char* plugInName = "Korvel";
inline constexpr const char* plugInVersion = KORVEL_VERSION;
} // namespace KorvelConstants
