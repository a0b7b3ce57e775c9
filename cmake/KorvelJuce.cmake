# korvel_juce: the JUCE modules, compiled once into one static library that the plug-in, the
# tests and the tools share.
add_library(korvel_juce STATIC)
target_link_libraries(korvel_juce
    PRIVATE
        juce::juce_audio_processors
        juce::juce_gui_extra
        juce::juce_opengl
    PUBLIC
        juce::juce_recommended_config_flags)

# Debian's JUCE decodes images with the system's libpng and libjpeg, which JUCE otherwise adds only
# to its own app and plug-in targets; everything linking the modules needs them.
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(korvel_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

target_compile_definitions(korvel_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_PLUGINHOST_VST3=1
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# Consumers see the modules' headers and configuration exactly as the library was built.
target_include_directories(korvel_juce INTERFACE $<TARGET_PROPERTY:korvel_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(korvel_juce INTERFACE $<TARGET_PROPERTY:korvel_juce,COMPILE_DEFINITIONS>)
