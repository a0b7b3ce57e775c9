#pragma once

#include "themes/BaseTheme.h"

#include <functional>
#include <memory>
#include <vector>

// The themes the gallery shows, each under a short name used in the image file names.
struct GalleryTheme
{
    const char* name;
    std::function<std::unique_ptr<BaseTheme>()> create;
};

const std::vector<GalleryTheme>& galleryThemes();
