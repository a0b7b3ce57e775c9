#include "tools/theme-gallery/GalleryThemes.h"

#include "themes/DarkTheme.h"

// One line per theme.
const std::vector<GalleryTheme>& galleryThemes()
{
    static const std::vector<GalleryTheme> themes{
        {"dark", [] { return std::make_unique<DarkTheme>(); }},
    };
    return themes;
}
