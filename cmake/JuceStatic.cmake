# JUCE is compiled once into one static library that every target links.
find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(JUCE_SYS REQUIRED IMPORTED_TARGET
  zlib libpng libjpeg flac vorbis vorbisenc vorbisfile ogg libcurl freetype2 alsa x11 xext xinerama xrandr xcursor)

add_library(juce_static STATIC)
target_link_libraries(juce_static
  PRIVATE
    juce::juce_core juce::juce_events juce::juce_data_structures juce::juce_graphics juce::juce_gui_basics
    juce::juce_gui_extra juce::juce_audio_basics juce::juce_audio_devices juce::juce_audio_formats
    juce::juce_audio_processors juce::juce_audio_utils juce::juce_dsp juce::juce_cryptography
    juce::juce_opengl juce::juce_analytics
  PUBLIC
    PkgConfig::JUCE_SYS GL dl pthread rt)

target_compile_definitions(juce_static PUBLIC
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=1
  JUCE_USE_FLAC=1
  JUCE_USE_OGGVORBIS=1
  JUCE_PLUGINHOST_VST3=1
  JUCE_PLUGINHOST_VST=0
  JUCE_PLUGINHOST_LADSPA=0
  JUCE_PLUGINHOST_LV2=0
  JUCE_USE_MP3AUDIOFORMAT=0
  JUCE_ALSA=1
  JUCE_JACK=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# Export what users need: include paths and definitions of the module targets.
target_compile_definitions(juce_static INTERFACE $<TARGET_PROPERTY:juce_static,COMPILE_DEFINITIONS>)
target_include_directories(juce_static INTERFACE $<TARGET_PROPERTY:juce_static,INCLUDE_DIRECTORIES>)
target_compile_options(juce_static PRIVATE -w)
