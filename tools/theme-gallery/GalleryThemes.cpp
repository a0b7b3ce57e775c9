/*
 * Lists each theme with its file-name prefix and a factory for a new instance; the list is built
 * on the first call and then shared.
 */
#include "tools/theme-gallery/GalleryThemes.h"

#include "themes/DarkTheme.h"
#include "themes/SteelTheme.h"

// One line per theme.
const std::vector<GalleryTheme>& galleryThemes()
{
    static const std::vector<GalleryTheme> themes{
        {"dark", [] { return std::make_unique<DarkTheme>(); }},
        {"steel", [] { return std::make_unique<SteelTheme>(); }},
    };
    return themes;
}
