# Precompiled headers, applied to every target once they are all defined (included at
# the end of the top-level CMakeLists.txt). Most of a translation unit's time is the
# compiler reading Qt's headers, and most of our targets are one or two files (a test, a
# benchmark), for which a header set of their own would cost more than it saves. So the
# headers are compiled twice in all: once with Qt Core's headers, once with Qt Widgets'
# besides, and every target reuses the set that fits (Widgets when it links them, directly
# or through one of our libraries). GA_PCH=OFF turns them off (to measure, or for a tool
# that cannot read them).
option(GA_PCH "precompiled Qt headers" ON)
# Unity builds: a library's sources compiled a few at a time as one translation unit, so
# the headers they share are read once for all of them.
option(GA_UNITY "unity builds of the libraries" ON)

set(GA_PCH_CORE <QByteArray> <QDateTime> <QHash> <QList> <QObject> <QString> <QStringList> <QVariant> <QFile>
    <QDir> <QThread> <functional> <memory> <optional> <vector> <algorithm>)
set(GA_PCH_WIDGETS <QWidget> <QDialog> <QLabel> <QPushButton> <QMainWindow> <QTableView> <QMessageBox>
    <QVBoxLayout> <QHBoxLayout> <QLineEdit> <QApplication> <QPainter>)

# Whether TARGET links LIBRARY, directly or through the ga_ libraries it links.
function(ga_links target library result)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS links interface)
      if(l STREQUAL library)
        set(${result} TRUE PARENT_SCOPE)
        return()
      endif()
      if(l MATCHES "^ga_")
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# Every target defined in DIR and the folders below it.
function(ga_targets_in dir result)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    ga_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

ga_targets_in(${CMAKE_SOURCE_DIR} ga_all_targets)
if(GA_PCH)
  # The two holders of the compiled headers: libraries of one empty file each.
  add_library(ga_pch_core STATIC ${CMAKE_SOURCE_DIR}/cmake/PchCore.cpp)
  target_link_libraries(ga_pch_core PRIVATE Qt6::Core)
  target_precompile_headers(ga_pch_core PRIVATE ${GA_PCH_CORE})
  add_library(ga_pch_widgets STATIC ${CMAKE_SOURCE_DIR}/cmake/PchWidgets.cpp)
  target_link_libraries(ga_pch_widgets PRIVATE Qt6::Widgets)
  target_precompile_headers(ga_pch_widgets PRIVATE ${GA_PCH_CORE} ${GA_PCH_WIDGETS})
  set_target_properties(ga_pch_core ga_pch_widgets PROPERTIES AUTOMOC OFF)
endif()
foreach(t IN LISTS ga_all_targets)
  get_target_property(type ${t} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
    continue()
  endif()
  if(GA_UNITY AND type STREQUAL "STATIC_LIBRARY")
    set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # GCC warns of a type of an anonymous namespace used in a file that is included, as a
    # header would be; in a unity build every source is such a file, and the warning means
    # nothing there.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${t} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(GA_PCH)
    ga_links(${t} Qt6::Widgets widgets)
    if(widgets)
      target_precompile_headers(${t} REUSE_FROM ga_pch_widgets)
    else()
      target_precompile_headers(${t} REUSE_FROM ga_pch_core)
    endif()
  endif()
endforeach()
