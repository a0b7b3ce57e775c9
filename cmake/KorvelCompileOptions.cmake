# korvel_warnings: the warning set for the project's own code (not for JUCE's sources or
# GoogleTest's, which are compiled without it).
add_library(korvel_warnings INTERFACE)
target_compile_options(korvel_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                                 -Wconversion -Wsign-conversion
                                                 $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual -Wzero-as-null-pointer-constant>
                                                 -Werror=return-type -Werror=unused-result)
if(KORVEL_WERROR)
    target_compile_options(korvel_warnings INTERFACE -Werror)
endif()

if(KORVEL_SANITIZER)
    add_compile_options(-fsanitize=${KORVEL_SANITIZER} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${KORVEL_SANITIZER})
endif()

# Every target of the project is compiled with the repository root on its include path, so
# includes read as "engine/...", "processor/...", "themes/...".
include_directories("${PROJECT_SOURCE_DIR}")
