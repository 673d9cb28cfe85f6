# Settings store, configuration key rules and the single-instance guard: the parts of the program shell that
# need no window. Included from app/CMakeLists.txt.
if(WIN32)
  set(tl_settings_backend ${CMAKE_CURRENT_LIST_DIR}/SettingsStore_win.cpp)
else()
  set(tl_settings_backend ${CMAKE_CURRENT_LIST_DIR}/SettingsStore.cpp)
endif()
add_library(tl_appcore STATIC
  ${tl_settings_backend}
  ${CMAKE_CURRENT_LIST_DIR}/StartupSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsEraser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleInstanceGuard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp PROPERTIES
  COMPILE_DEFINITIONS TL_VERSION="${PROJECT_VERSION}")
add_library(tl::appcore ALIAS tl_appcore)
target_include_directories(tl_appcore PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tl_appcore PUBLIC tl::options tl::phrase Qt6::Core Qt6::Widgets)
