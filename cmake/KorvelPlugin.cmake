# The VST3 plug-in, Korvel.vst3.
#
# juce_add_plugin generates the plug-in definitions (JucePlugin_*) that the framework's VST3 client
# needs. The JUCE modules themselves are not compiled again: the plug-in links korvel_juce, which
# already holds them together with the VST3 SDK's implementation files (it is built with
# JUCE_PLUGINHOST_VST3=1, so the client includes the SDK headers only). What is compiled here is
# the client's VST3 wrapper and its small utilities file.
juce_add_plugin(Korvel
    PRODUCT_NAME "Korvel"
    PLUGIN_NAME "Vesk Digital Korvel"
    COMPANY_NAME "Vesk Digital"
    VERSION "${PROJECT_VERSION}"
    PLUGIN_MANUFACTURER_CODE VESK
    PLUGIN_CODE VKOR
    FORMATS VST3
    VST3_CATEGORIES Fx Restoration
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_link_libraries(Korvel PRIVATE korvel_product)
# No VST2 state compatibility: the VST2 SDK headers it needs are not part of this JUCE.
# Parameter ids are the public indices (the framework's bypass right after them), as earlier
# versions of the plug-in gave them, so hosts' saved automation still finds its parameters. The
# processor hands the host values that presets and restores change by these ids.
target_compile_definitions(Korvel PUBLIC JUCE_VST3_CAN_REPLACE_VST2=0 JUCE_FORCE_USE_LEGACY_PARAM_IDS=1)

# The module exports its VST3 entry points and nothing else, so its copies of JUCE and FFTW never
# bind to a host's own (or the other way round). Nothing from a static archive is exported even
# where the list below would let it through.
set(korvel_exports "${CMAKE_CURRENT_BINARY_DIR}/KorvelExports.map")
file(WRITE "${korvel_exports}"
    "{\n  global:\n    GetPluginFactory;\n    ModuleEntry;\n    ModuleExit;\n  local:\n    *;\n};\n")
target_link_options(Korvel_VST3 PRIVATE "LINKER:--version-script=${korvel_exports}" "LINKER:--exclude-libs,ALL")
set_property(TARGET Korvel_VST3 APPEND PROPERTY LINK_DEPENDS "${korvel_exports}")

# The bundle folder, Korvel.vst3 (the binary sits in Contents/<arch>-linux/ below it).
set(KORVEL_VST3_BUNDLE "$<TARGET_FILE_DIR:Korvel_VST3>/../.." CACHE INTERNAL "Korvel.vst3, as a generator expression")

# Everything under resources/bundle/ (presets, translations, help pages, licence note) goes into
# Contents/Resources of the bundle, refreshed whenever a file there changes.
set(korvel_bundle_source "${PROJECT_SOURCE_DIR}/resources/bundle")
set(korvel_bundle_resources "${KORVEL_VST3_BUNDLE}/Contents/Resources")
file(GLOB_RECURSE korvel_bundle_files CONFIGURE_DEPENDS "${korvel_bundle_source}/*")
set(korvel_bundle_copy)
if(EXISTS "${korvel_bundle_source}")
    set(korvel_bundle_copy COMMAND "${CMAKE_COMMAND}" -E copy_directory "${korvel_bundle_source}" "${korvel_bundle_resources}")
endif()

# The licences of what the module contains go into Contents/Resources/Licences beside the note
# from resources/bundle/Licences: the copyright files of the Debian packages it is built from
# (JUCE with the VST3 SDK, FFTW, the Roboto and Font Awesome fonts), taken at build time so they
# match the versions built in, and the full licence texts those files refer to by a path that
# only exists on Debian.
set(korvel_licences
    JUCE.txt /usr/share/doc/juce-modules-source/copyright
    FFTW.txt /usr/share/doc/libfftw3-dev/copyright
    Roboto.txt /usr/share/doc/fonts-roboto-unhinted/copyright
    FontAwesome.txt /usr/share/doc/fonts-font-awesome/copyright
    GPL-2.txt /usr/share/common-licenses/GPL-2
    GPL-3.txt /usr/share/common-licenses/GPL-3
    Apache-2.0.txt /usr/share/common-licenses/Apache-2.0)
set(korvel_licence_copy COMMAND "${CMAKE_COMMAND}" -E make_directory "${korvel_bundle_resources}/Licences")
set(korvel_licence_sources)
while(korvel_licences)
    list(POP_FRONT korvel_licences name source)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "${source} is missing; run scripts/setup-deps")
    endif()
    list(APPEND korvel_licence_copy COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${korvel_bundle_resources}/Licences/${name}")
    list(APPEND korvel_licence_sources "${source}")
endwhile()

# The list itself is a dependency, so a removed or renamed file refreshes the copy too (the file
# is rewritten only when the list changes).
set(korvel_bundle_list "${CMAKE_CURRENT_BINARY_DIR}/korvel_bundle_resources.txt")
file(CONFIGURE OUTPUT "${korvel_bundle_list}" CONTENT "${korvel_bundle_files}")
set(korvel_bundle_stamp "${CMAKE_CURRENT_BINARY_DIR}/korvel_bundle_resources.stamp")
add_custom_command(OUTPUT "${korvel_bundle_stamp}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${korvel_bundle_resources}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${korvel_bundle_resources}"
    ${korvel_bundle_copy}
    ${korvel_licence_copy}
    COMMAND "${CMAKE_COMMAND}" -E touch "${korvel_bundle_stamp}"
    DEPENDS ${korvel_bundle_files} "${korvel_bundle_list}" ${korvel_licence_sources}
    COMMENT "Copying the bundle resources into Korvel.vst3"
    VERBATIM)
add_custom_target(korvel_bundle_resources DEPENDS "${korvel_bundle_stamp}")
add_dependencies(korvel_bundle_resources Korvel_VST3)

# korvel_vst3: the complete bundle, binary and resources.
add_custom_target(korvel_vst3 ALL DEPENDS Korvel_VST3 korvel_bundle_resources)

# Where the bundle ends up, for scripts/install-plugin.
file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/korvel-vst3-bundle.txt" CONTENT "${KORVEL_VST3_BUNDLE}")
